# SPDX-License-Identifier: GPL-3.0-or-later
# A show of three items with one-second display times goes through them in
# order, changing by Slide From Left, round and round; SIGTERM then ends it
# cleanly, leaving no temporary folder and no process behind.
source "$(dirname "$0")/lib.sh"

setup_show
three_item_manifest seq.toml Sequence $'seconds = 1\neffect_speed = 4\neffects = [5]'
"$BUILD/lumapack" build seq.toml -o seq.scr >/dev/null
./seq.scr /s &
pid=$!
wait_for_window '^Sequence$' >/dev/null

# The left edge, the middle and the right edge of the middle row, every
# change seen for 9 seconds: a slide of 160 steps takes about 1.5 s.
watch_pixels 9 4,240 320,240 635,240
wait "$WATCH_PID"

# Whole screens of one colour, in order.
order=$(awk '$2 == $3 && $3 == $4 { if ($3 != last) printf "%s ", $3; last = $3 }' watch.log)
case " $order" in
  *" 255,0,0 0,255,0 0,0,255 255,0,0 "*) ;;
  *) fail "items came as: $order" ;;
esac
# Between two whole screens, Slide From Left: the new colour comes in at the
# left edge while the right edge still shows the old one, never the other way.
awk '
  $2 == $3 && $3 == $4 { whole = $2; next }
  whole != "" && $4 == whole && $2 != whole { mid++ }
  whole != "" && $2 == whole && $4 != whole { wrong++ }
  END {
    if (mid < 3) { print "only " mid+0 " frames showed a slide from the left"; exit 1 }
    if (wrong > 0) { print wrong " frames came in from the right"; exit 1 }
  }' watch.log || fail "the items did not change by Slide From Left: $(head -c 600 watch.log)"

kill -TERM "$pid"
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM ended the show with status $EXIT_STATUS"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
no_window_named '^Sequence$'
echo "PASS"
