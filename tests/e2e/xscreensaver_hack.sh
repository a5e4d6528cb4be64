# SPDX-License-Identifier: GPL-3.0-or-later
# XScreenSaver's way of running a display mode: the show inside a window it
# names (XSCREENSAVER_WINDOW, -window-id, -root or --root), the whole show at
# that window's size, no exit conditions of its own, sound only from the
# large window on the primary monitor, SIGTERM ending it at once.
source "$(dirname "$0")/lib.sh"

setup_show
ffmpeg -v error -f lavfi -i sine=f=440:d=20 melody.ogg
three_item_manifest hack.toml Hack $'seconds = 1\neffects = []'
printf '[[melodies]]\nfile = "melody.ogg"\n' >>hack.toml
"$BUILD/lumapack" build hack.toml -o hack.scr >/dev/null

host() {  # $1 $2 $3 $4: width height x y; sets HOST_PID and HOST
  "$BUILD/tests/e2e/host_window" "$@" >host.id &
  HOST_PID=$!
  wait_for_window '^Preview Host$' >/dev/null
  HOST=$(head -n 1 host.id)
}

# A small window (XScreenSaver's settings preview): the items change inside
# it only, input does not end the show, and nothing is heard.
host 400 300 100 80
mkdir out
XSCREENSAVER_WINDOW=$(printf '0x%x' "$HOST") LUMAGROVE_AUDIO_OUTPUT="file:$WORK/out" ./hack.scr &
pid=$!
watch_pixels 4 300,230 105,85 99,79 501,381
sleep 1
xdotool mousemove 300 230 sleep 0.3 mousemove 320 250 click 1 key a key Escape
wait "$WATCH_PID"
kill -0 "$pid" 2>/dev/null || fail "input ended the show: XScreenSaver decides that"
for colour in 255,0,0 0,255,0 0,0,255; do
  grep -q " $colour $colour " watch.log || fail "item $colour never filled the window: $(cat watch.log)"
done
awk '$4 ~ /^(255,0,0|0,255,0|0,0,255)$/ || $5 ~ /^(255,0,0|0,255,0|0,0,255)$/ { exit 1 }' watch.log ||
  fail "the show drew outside its window: $(cat watch.log)"
start=$(date +%s%3N)
kill -TERM "$pid"
wait_for_exit "$pid" 5
took=$(($(date +%s%3N) - start))
echo "SIGTERM to exit: $took ms"
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
[ "$took" -lt 1000 ] || fail "SIGTERM took $took ms"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
[ ! -s out/music.pcm ] || fail "the preview-sized window played music"
kill "$HOST_PID"

# The whole primary monitor through -window-id: music plays.
host 640 480 0 0
rm -rf out && mkdir out
LUMAGROVE_AUDIO_OUTPUT="file:$WORK/out" ./hack.scr -window-id "$HOST" &
pid=$!
sleep 3
kill -TERM "$pid"
wait_for_exit "$pid" 5
music=$("$BUILD/tests/e2e/pcm_sounds" out/music.pcm 440)
case "$music" in 440*) ;; *) fail "the full-screen window played no music: $music" ;; esac
kill "$HOST_PID"

# -root and --root: the root window itself.
for root in -root --root; do
  ./hack.scr "$root" &
  pid=$!
  poll_pixel root 320 240 "255,0,0|0,255,0|0,0,255" ||
    fail "$root: the root window shows $(pixel "$WORK/poll.png" 320 240)"
  kill -TERM "$pid"
  wait_for_exit "$pid" 5
done

# SIGSTOP in the middle of a crossfade holds the frame; SIGCONT finishes the
# transition to the next picture, and the show goes on to the one after.
sed -e 's/^effects = \[\]/effects = [115]\neffect_speed = 1/' hack.toml >fade.toml
"$BUILD/lumapack" build fade.toml -o fade.scr >/dev/null
host 400 300 100 80
XSCREENSAVER_WINDOW=$HOST ./fade.scr &
pid=$!
watch_pixels 20 300,230
mixed() { awk '$2 !~ /^(255,0,0|0,255,0|0,0,255|0,0,0|192,192,192)$/ { found = 1 } END { exit !found }' watch.log; }
for ((tick = 0; tick < 100; tick++)); do mixed && break; sleep 0.05; done
mixed || fail "no crossfade seen: $(cat watch.log)"
kill -STOP "$pid"
sleep 0.3
held=$(wc -l <watch.log)
sleep 1.5
[ "$(wc -l <watch.log)" = "$held" ] || fail "the screen changed while the show was stopped"
kill -CONT "$pid"
for ((tick = 0; tick < 100; tick++)); do grep -q " 0,0,255$" watch.log && break; sleep 0.1; done
kill -TERM "$pid"
wait_for_exit "$pid" 5
awk -v held="$held" 'NR > held && $2 == "0,255,0" { lime = 1 } END { exit !lime }' watch.log ||
  fail "the crossfade did not end on its picture after SIGCONT: $(cat watch.log)"
grep -q " 0,0,255$" watch.log || fail "the show did not go on after SIGCONT: $(cat watch.log)"
kill "$HOST_PID"

# A window id that is no number is refused.
set +e
./hack.scr -window-id nonsense 2>err.txt
status=$?
set -e
[ "$status" = 2 ] && grep -q "window id" err.txt || fail "a bad window id gave $status: $(cat err.txt)"
echo "PASS"
