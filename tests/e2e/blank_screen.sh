# SPDX-License-Identifier: GPL-3.0-or-later
# Before its first picture the show's screen is black, never the toolkit's
# window grey: for a whole display time when the first item cannot be read,
# for the whole show when none can, and under a transition that starts from
# the screen as it is.
source "$(dirname "$0")/lib.sh"

setup_show
head -c 3000 /dev/urandom >noise.png
cp noise.png noise2.png
build() {  # $1: output, $2...: items
  local out=$1
  shift
  printf 'title = "Blank"\n[defaults]\nseconds = 2\neffect_speed = 1\neffects = [5]\n' >blank.toml
  for item in "$@"; do printf '[[items]]\nfile = "%s"\n' "$item" >>blank.toml; done
  # lumapack refuses pictures no reader takes; the show must bear them all the same.
  "$BUILD/tests/e2e/pack_unchecked" blank.toml "$out" "$BUILD/lumasaver"
}

# show           items                 what the middle of the screen shows, in order
build none.scr   noise.png noise2.png
build first.scr  noise.png red.png
for row in "none.scr|0,0,0" "first.scr|0,0,0 255,0,0"; do
  show=${row%%|*} want=${row#*|}
  "./$show" /s 2>/dev/null &
  pid=$!
  watch_pixels 7 320,240
  wait "$WATCH_PID" || true
  kill -TERM "$pid"
  wait_for_exit "$pid" 5
  # The colours the middle went through once the window covered it.
  seen=$(awk '{ if ($2 != last) printf "%s ", $2; last = $2 }' watch.log | sed 's/ $//')
  ! grep -q " 239,239,239" watch.log || fail "$show: the toolkit's grey showed: $seen"
  [[ " $seen " == *" $want"* ]] || fail "$show: the middle of the screen went $seen, not $want"
done
echo "PASS"
