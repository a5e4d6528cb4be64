#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long a stop waits for the MIDI player: the time of close() after
# different times of play (bench/midi_stop, through the show's media player)
# for melodies made here and the largest real one measured:
#   bomb.mid        7,000,000 notes at one tick (21 MB; 20 KB compressed)
#   bomb-8mb.mid    2,700,000 notes at one tick, just under the size bound
#   burst.mid       one note more than a burst may hold, at one tick
#   most.mid        the most the bounds allow at its worst: bursts of the
#                   notes a burst may hold, a burst apart, up to the events bound
#   music002.mid    the real melody of the most events (planetblupi-music-midi)
# A refused file is timed from open() to the refusal. First without a sound
# device (the pacer), then to a private PulseAudio server's null sink when
# pulseaudio is installed. Prints, never judges.
# usage: bench/midi_bomb.sh [BUILD_DIR] [ROUNDS] [STEP_MS]
# (MIDI_STOP_EACH=1 prints every round's time too.)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-30} step=${3:-41}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" HOME="$work"
cmake --build "$build" --target midi_stop midi_load >/dev/null

burst=$(sed -n 's/.*eventsInOneBurst = \([0-9'"'"']*\).*/\1/p' "$here/../src/platform/midi/midi_bounds.h" | tr -d "'")
events=$(sed -n 's/.*\.events = \([0-9'"'"']*\),.*/\1/p' "$here/../src/platform/midi/midi_bounds.h" | tr -d "'")
python3 - "$work" "$burst" "$events" <<'PY'
import struct, sys
work, burst, events = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
end = b"\x00\xff\x2f\x00"
def smf(track):  # format 1, one track, 96 ticks a quarter (120 beats a minute: a tick is 5.2 ms)
    return b"MThd" + struct.pack(">IHHH", 6, 1, 1, 96) + b"MTrk" + struct.pack(">I", len(track)) + track
def at_one_tick(count):
    return smf(b"\x00\x90\x3c\x40" + b"\x00\x3c\x40" * (count - 1) + end)
def bursts(total, per_burst):  # 20 ticks apart: 104 ms, more than a burst
    body = bytearray()
    for b in range(total // per_burst):
        body += bytes([20 if b else 0, 0x90, 36 + b % 60, 100]) + bytes([0, 36 + (b + 1) % 60, 100]) * (per_burst - 1)
    return smf(bytes(body) + end)
open(f"{work}/bomb.mid", "wb").write(at_one_tick(7_000_000))
open(f"{work}/bomb-8mb.mid", "wb").write(at_one_tick(2_700_000))
open(f"{work}/burst.mid", "wb").write(at_one_tick(burst))
open(f"{work}/most.mid", "wb").write(bursts(events - burst, burst - 1))
PY
files=("$work/bomb.mid" "$work/bomb-8mb.mid" "$work/burst.mid" "$work/most.mid")
real=/usr/share/planetblupi/music/music002.mid
[ -f "$real" ] && files+=("$real") || echo "($real missing: bench/midi_bounds.sh installs it)"
"$build/bench/midi_load" "${files[@]}"

run_all() {
  local file
  for file in "${files[@]}"; do
    printf '%-14s ' "$(basename "$file")"
    "$build/bench/midi_stop" "$file" "$rounds" "$step"
  done
}

echo "== without a sound device"
LUMAGROVE_AUDIO_OUTPUT=null run_all
if command -v pulseaudio >/dev/null; then
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$work/pulse.log" \
    --load="module-null-sink sink_name=null rate=44100" --load="module-native-protocol-unix" &
  pids+=($!)
  for ((tick = 0; tick < 100; tick++)); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  echo "== to PulseAudio's null sink"
  (unset LUMAGROVE_AUDIO_OUTPUT; run_all)
fi
