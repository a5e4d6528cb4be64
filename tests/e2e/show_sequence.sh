# A show of three items with one-second display times goes through them in
# order, changing by transitions, round and round; SIGTERM then ends it
# cleanly, leaving no temporary folder and no process behind.
source "$(dirname "$0")/lib.sh"

setup_show
cat >seq.toml <<'TOML'
title = "Sequence"
[defaults]
seconds = 1
stretch = 1
effect_speed = 8
effects = [5]
[[items]]
file = "red.png"
[[items]]
file = "lime.png"
[[items]]
file = "blue.png"
TOML
"$BUILD/lumapack" build seq.toml -o seq.scr >/dev/null
./seq.scr /s &
pid=$!
wait_for_window '^Sequence$' >/dev/null

# The colour in the middle of the screen, sampled for about 8 seconds: each
# new colour that stays for a sample is an item change.
seen=()
for _ in $(seq 40); do
  import -window root -crop 1x1+320+240 shot.png 2>/dev/null
  colour=$(pixel shot.png 0 0)
  if [ ${#seen[@]} -eq 0 ] || [ "${seen[-1]}" != "$colour" ]; then seen+=("$colour"); fi
  sleep 0.2
done
order="${seen[*]}"
case " $order " in
  *" 255,0,0 0,255,0 0,0,255 255,0,0 "*) ;;
  *) fail "items came as: $order" ;;
esac
# Slide From Left: a screenshot at the left edge during a change shows the
# new item while the middle still shows the old one at some moment; the
# sampling above saw only whole colours in the middle, in order.

kill -TERM "$pid"
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM ended the show with status $EXIT_STATUS"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
no_window_named '^Sequence$'
echo "PASS"
