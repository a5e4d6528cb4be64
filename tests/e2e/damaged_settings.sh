# SPDX-License-Identifier: GPL-3.0-or-later
# A damaged settings file never takes a screen saver down and is never
# written over: the show runs on the package's defaults and says where the
# file is damaged; the configuration panel says so and stores nothing. A
# missing temporary folder does not lose the panel's settings either.
source "$(dirname "$0")/lib.sh"

setup_show
store="$XDG_CONFIG_HOME/lumagrove/user.reg"
mkdir -p "$(dirname "$store")"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Lumagrove\\Damaged\n' >"$store"
cp "$store" store.before
three_item_manifest damaged.toml Damaged 'seconds = 60'
"$BUILD/lumapack" build damaged.toml -o damaged.scr >/dev/null

./damaged.scr /s 2>stderr &
pid=$!
wait_for_window '^Damaged$' >/dev/null
sleep 0.5
[ "$(import -window root -crop 1x1+320+240 shot.png 2>/dev/null; pixel shot.png 0 0)" = "255,0,0" ] \
  || fail "the show does not show its first item"
grep -q "$store:3:" stderr || fail "stderr does not name the damaged line: $(cat stderr)"
xdotool key x
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"

# Closed by Enter or by the window frame's close box: nothing is written.
for how in Return frame; do
  ./damaged.scr /c 2>/dev/null &
  pid=$!
  window=$(wait_for_window '^Damaged$')
  if [ "$how" = frame ]; then
    "$BUILD/tests/e2e/close_window" "$window"
  else
    xdotool windowfocus --sync "$window" key "$how"
  fi
  wait_for_exit "$pid" 5
  [ "$EXIT_STATUS" = 0 ] || fail "the panel closed by $how ended with status $EXIT_STATUS"
  cmp -s "$store" store.before || fail "closed by $how, the damaged settings file was written: $(cat "$store")"
done

# No temporary folder can be made: closing the panel still stores the settings.
rm "$store"
TMPDIR="$WORK/missing" ./damaged.scr /c 2>stderr &
pid=$!
window=$(wait_for_window '^Damaged$')
xdotool windowfocus --sync "$window" key Escape
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the panel without a temporary folder ended with status $EXIT_STATUS: $(cat stderr)"
grep -q '^"Seconds"=dword:0000003c$' "$store" || fail "the settings were not stored: $(cat "$store" 2>&1)"
! grep -qi exception stderr || fail "the panel said: $(cat stderr)"
echo "PASS"
