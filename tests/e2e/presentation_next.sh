# SPDX-License-Identifier: GPL-3.0-or-later
# A presentation driven by hand: every click for the next item counts, also
# when it comes while the change it asked for before is still being drawn.
source "$(dirname "$0")/lib.sh"

setup_show
three_item_manifest next.toml "Next Test" $'seconds = 60\neffect_speed = 1\neffects = [5]'
"$BUILD/lumapack" build next.toml -o Next.exe >/dev/null
./Next.exe &
pid=$!
wait_for_window '^Next Test$' >/dev/null
watch_pixels 20 4,240 635,240
xdotool mousemove 100 100
sleep 1

# Ten clicks 0.4 s apart: each cuts short the slide (about 6 s) that the
# one before started.
clicks=10
for _ in $(seq $clicks); do
  xdotool click 1
  sleep 0.4
done
sleep 7   # the last slide ends
kill -0 "$pid" 2>/dev/null || fail "the presentation ended"
kill "$WATCH_PID" 2>/dev/null || true
wait "$WATCH_PID" 2>/dev/null || true

# Each item cut short still ends on its own picture, whole: the screens of
# one colour are the start and one for each click, in order.
whole=$(awk '$2 == $3 { if ($2 != last) printf "%s ", $2; last = $2 }' watch.log)
colours=("255,0,0" "0,255,0" "0,0,255")
expected=
for i in $(seq 0 $clicks); do expected+="${colours[i % 3]} "; done
[ "$whole" = "$expected" ] || fail "the items came as: $whole"

xdotool key Escape
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the presentation ended with status $EXIT_STATUS"
echo "PASS"
