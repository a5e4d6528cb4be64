# SPDX-License-Identifier: GPL-3.0-or-later
# A real screen locker locks and the show plays under its lock: XSecureLock
# runs the screen saver as its saver (in its own window, "-root" with
# XSCREENSAVER_WINDOW, as the set-up that lumapack install prints). A key
# press goes to the locker, which asks for the password: the show neither
# ends nor stops on it, and goes on changing items beside the locker's prompt.
source "$(dirname "$0")/lib.sh"
command -v xsecurelock >/dev/null || fail "xsecurelock is not installed (scripts/install-deps)"

setup_show
three_item_manifest saver.toml "Under Lock" 'seconds = 1'
"$BUILD/lumapack" build saver.toml -o saver.scr >/dev/null
XSECURELOCK_SAVER="$WORK/saver.scr" LUMAGROVE_AUDIO_OUTPUT=null xsecurelock 2>xsecurelock.log &
locker=$!
shown=
for ((tick = 0; tick < 50; tick++)); do
  import -window root shot.png 2>/dev/null
  case "$(pixel shot.png 320 240)" in 255,0,0 | 0,255,0 | 0,0,255) shown=1; break ;; esac
  sleep 0.2
done
[ -n "$shown" ] || fail "the show did not play under the lock: $(pixel shot.png 320 240)"
xdotool key a
sleep 0.5
seen=""
for ((tick = 0; tick < 25; tick++)); do
  import -window root shot.png 2>/dev/null
  colour=$(pixel shot.png 8 8)
  case " $seen " in *" $colour "*) ;; *) seen="$seen $colour" ;; esac
  sleep 0.2
done
pgrep -f "$WORK/saver.scr" >/dev/null || fail "a key ended the show under the lock"
items=$(for colour in $seen; do case $colour in 255,0,0 | 0,255,0 | 0,0,255) echo "$colour" ;; esac; done | wc -l)
[ "$items" -ge 2 ] || fail "after a key the show under the lock stopped changing (seen:$seen)"
kill -TERM "$locker"
wait "$locker" 2>/dev/null || true
for ((tick = 0; tick < 30; tick++)); do pgrep -f "$WORK/saver.scr" >/dev/null || break; sleep 0.1; done
pgrep -f "$WORK/saver.scr" >/dev/null && fail "the show outlived the locker"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
echo "PASS"
