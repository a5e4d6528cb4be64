# SPDX-License-Identifier: GPL-3.0-or-later
# Shows with music on a real sound server (a private PulseAudio with a null
# sink, as users run one). Melodies follow one another on one sound stream
# of the server, without closing it between them; and a show with a MIDI
# melody, ended by a key or by SIGTERM, SIGINT or SIGHUP while the
# synthesizer plays, always ends with status 0 and its temporary folder gone.
source "$(dirname "$0")/lib.sh"

setup_show
start_pulse
# Long notes: the synthesizer always has something to play.
printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\26\0\220\74\144\201\100\200\74\0\0\220\100\144\201\100\200\100\0\0\377\57\0' >tune.mid
three_item_manifest midi.toml Midi 'seconds = 1
effects = []
mute = false
loop = true'
printf '[[melodies]]\nfile = "tune.mid"\n' >>midi.toml
"$BUILD/lumapack" build midi.toml -o midi.scr >/dev/null

# Three melodies of a second each, in order, once: one stream at the server.
for tone in "a.mp3 440" "b.ogg 660" "c.wav 880"; do
  set -- $tone
  ffmpeg -v error -f lavfi -i "sine=f=$2:d=1" "$1"
done
three_item_manifest three.toml Three 'seconds = 1
effects = []
mute = false
loop = false'
printf '[[melodies]]\nfile = "a.mp3"\n[[melodies]]\nfile = "b.ogg"\n[[melodies]]\nfile = "c.wav"\n' >>three.toml
"$BUILD/lumapack" build three.toml -o three.scr >/dev/null
pactl subscribe >events.log &
SERVER_PIDS+=($!)
./three.scr /s 2>show.log &
pid=$!
wait_for_window '^Three$' >/dev/null
sleep 4.5
kill -TERM "$pid"
wait_for_exit "$pid" 10
[ "$EXIT_STATUS" = 0 ] || fail "the show of three melodies ended with status $EXIT_STATUS"
streams=$(grep -c "'new' on sink-input" events.log || true)
[ "$streams" = 1 ] || fail "the three melodies took $streams streams of the server: $(cat events.log)"

for round in 1 2 3; do
  for ending in key TERM INT HUP; do
    ./midi.scr /s 2>show.log &
    pid=$!
    wait_for_window '^Midi$' >/dev/null
    for ((tick = 0; tick < 50; tick++)); do [ -n "$(pactl list short sink-inputs)" ] && break; sleep 0.1; done
    [ -n "$(pactl list short sink-inputs)" ] || fail "the melody never reached the sound server"
    sleep 0.$((RANDOM % 9))
    if [ "$ending" = key ]; then xdotool key x; else kill -"$ending" "$pid"; fi
    wait_for_exit "$pid" 10
    [ "$EXIT_STATUS" = 0 ] || fail "round $round, ended by $ending: status $EXIT_STATUS $(cat show.log)"
    [ -z "$(ls -A "$TMPDIR")" ] || fail "round $round, ended by $ending: temporary files left: $(ls -A "$TMPDIR")"
  done
done
echo "PASS"
