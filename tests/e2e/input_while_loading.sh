# SPDX-License-Identifier: GPL-3.0-or-later
# An item that takes long to load never holds the show: the user's key and a
# SIGTERM end it at once while a 100-megapixel picture decodes, and a melody
# of 2,097,153 notes at one tick (6 MB, some kilobytes in the package) is
# refused instead of keeping the synthesizer and the show busy. Decoding the picture on the
# main thread held the window, deaf, for seconds; the melody for a minute.
source "$(dirname "$0")/lib.sh"

setup_show
convert -size 32x24 xc:red red.jpg
"$BUILD/tests/e2e/make_slow_png" slow.png 10000 10000
cat >slow.toml <<'TOML'
title = "Slow"
[defaults]
seconds = 1
effects = []
[[items]]
file = "red.jpg"
[[items]]
file = "slow.png"
[[items]]
file = "blue.png"
TOML
"$BUILD/lumapack" build slow.toml -o slow.scr >/dev/null
# One track of 2,097,152 notes at its first tick, in running status (6 MB).
printf '\0\x40\x40' >notes
for _ in $(seq 21); do cat notes notes >twice && mv twice notes; done
{
  printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\x00\x60\x00\x08\0\x90\x40\x40'
  cat notes
  printf '\0\xff\x2f\0'
} >bomb.mid
cat >bomb.toml <<'TOML'
title = "Slow"
[defaults]
seconds = 60
mute = false
[[items]]
file = "red.jpg"
[[melodies]]
file = "bomb.mid"
TOML
"$BUILD/lumapack" build bomb.toml -o bomb.scr >/dev/null

# Runs the show $1 until its load is under way (a stored file out of the
# package: $2), then ends it the row's way ($3: key or term) and expects it
# gone within the guard ($4, milliseconds) with status 0.
end_while_loading() {
  LUMAGROVE_AUDIO_OUTPUT=null "./$1" /s 2>"$WORK/stderr" &
  local pid=$! tick
  wait_for_window '^Slow$' >/dev/null
  for ((tick = 0; tick < 200; tick++)); do
    compgen -G "$TMPDIR/lumagrove-*/$2" >/dev/null && break
    sleep 0.02
  done
  compgen -G "$TMPDIR/lumagrove-*/$2" >/dev/null || fail "$1: $2 was never loaded"
  local start
  start=$(date +%s%3N)
  case $3 in
    key) xdotool key x ;;
    term) kill -TERM "$pid" ;;
  esac
  wait_for_exit "$pid" 90
  local took=$(($(date +%s%3N) - start))
  echo "$1 $3: ended ${took} ms after it was asked to"
  [ "$EXIT_STATUS" = 0 ] || fail "$1 $3: status $EXIT_STATUS"
  [ "$took" -lt "$4" ] || fail "$1 $3: the show ended ${took} ms after it was asked to (guard $4 ms)"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$1 $3: temporary files left: $(ls -A "$TMPDIR")"
}

# show      loading      end   guard (decoding the picture alone takes some 3500 ms)
end_while_loading slow.scr SSIMG.png key 1500
end_while_loading slow.scr SSIMG.png term 1000
end_while_loading bomb.scr 'SSSN*.mid' key 1500
end_while_loading bomb.scr 'SSSN*.mid' term 1000
echo "PASS"
