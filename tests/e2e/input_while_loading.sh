# SPDX-License-Identifier: GPL-3.0-or-later
# An item that takes long to load never holds the show: the user's key and a
# SIGTERM end it at once while a 100-megapixel picture decodes. Decoding it
# on the main thread held the window, deaf, for seconds.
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

# Waits until the slow picture is being decoded (its file is out of the
# package), then ends the show the row's way and expects it gone within the
# guard (milliseconds) with status 0.
end_while_loading() {  # $1: key | term, $2: guard in ms
  ./slow.scr /s 2>"$WORK/stderr" &
  local pid=$! tick
  wait_for_window '^Slow$' >/dev/null
  for ((tick = 0; tick < 200; tick++)); do
    compgen -G "$TMPDIR/lumagrove-*/SSIMG.png" >/dev/null && break
    sleep 0.02
  done
  compgen -G "$TMPDIR/lumagrove-*/SSIMG.png" >/dev/null || fail "$1: the slow picture was never loaded"
  local start
  start=$(date +%s%3N)
  case $1 in
    key) xdotool key x ;;
    term) kill -TERM "$pid" ;;
  esac
  wait_for_exit "$pid" 20
  local took=$(($(date +%s%3N) - start))
  echo "$1: ended ${took} ms after it was asked to"
  [ "$EXIT_STATUS" = 0 ] || fail "$1: status $EXIT_STATUS"
  [ "$took" -lt "$2" ] || fail "$1: the show ended ${took} ms after it was asked to (guard $2 ms)"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$1: temporary files left: $(ls -A "$TMPDIR")"
}

# row   guard (decoding alone takes some 3500 ms on a 2-core machine)
end_while_loading key 1500
end_while_loading term 1000
echo "PASS"
