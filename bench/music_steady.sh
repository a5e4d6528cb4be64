#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Music under load: a show changing items every second (a transition each
# time) while two busy loops take both cores, its melody played to a private
# PulseAudio server's null sink and recorded from its monitor. A melody that
# never falls silent (an organ chord held for 20 s) as MIDI through the
# synthesizer, next to the same length of tone as MP3 through mpv (the peer):
# how long the recording falls silent while the melody plays, and the level.
# Then the gaps between melodies: three tones of 2 s as MP3, Ogg and WAV
# melodies one after another, next to `paplay` playing the same files back
# to back (the peer).
# usage: bench/music_steady.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-12}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export XDG_RUNTIME_DIR="$work" TMPDIR="$work" XDG_CONFIG_HOME="$work/config" HOME="$work"

pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$work/pulse.log" \
  --load="module-null-sink sink_name=null rate=44100" --load="module-native-protocol-unix" &
pids+=($!)
for ((tick = 0; tick < 100; tick++)); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
exec 3< <(Xvfb -displayfd 4 -noreset -screen 0 1280x720x24 -nolisten tcp 4>&1 2>/dev/null & echo "pid $!")
read -r line <&3
pids+=("${line#pid }")
read -r -t 10 number <&3
export DISPLAY=":$number"

for colour in red lime blue; do convert -size 320x240 plasma:$colour-black $colour.jpg; done
# A C major chord on a church organ, 20 s (at 120 beats a minute, 96 ticks a beat).
printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\40\0\300\23\0\220\74\144\0\220\100\144\0\220\103\144\236\0\200\74\0\0\200\100\0\0\200\103\0\0\377\57\0' >chord.mid
ffmpeg -v error -f lavfi -i "sine=f=440:d=20" -q:a 4 tone.mp3

build_show() {  # $@: melody files
  cat >show.toml <<TOML
title = "Steady"
[defaults]
seconds = 1
effect_speed = 6
mute = false
loop = false
[[items]]
file = "red.jpg"
[[items]]
file = "lime.jpg"
[[items]]
file = "blue.jpg"
TOML
  for melody in "$@"; do printf '[[melodies]]\nfile = "%s"\n' "$melody" >>show.toml; done
  "$build/lumapack" build show.toml -o show.scr >/dev/null
}

# Silence in the recording, in ms (runs of 20 ms windows under -60 dBFS, from
# the first sound to the end), and the level of what sounded.
measure() {  # $1: raw 16-bit stereo at 44.1 kHz
  od -An -v -t d2 -w4 "$1" | awk '
    { s = ($1 < 0 ? -$1 : $1); sum += s * s; n++
      if (n == 882) { rms = sqrt(sum / n); sum = 0; n = 0; windows++
        if (rms > 33) { started = 1; loud += rms * rms; heard++ } else if (started) silent++ } }
    END { printf "silent %d ms in %d ms after the start, level %.1f dBFS RMS\n",
          silent * 20, (heard + silent) * 20, 20 * log(sqrt(loud / (heard > 0 ? heard : 1)) / 32768) / log(10) }'
}

for melody in chord.mid tone.mp3; do
  build_show "$melody"
  (while :; do :; done) &
  busy1=$!
  (while :; do :; done) &
  busy2=$!
  parec --raw --format=s16le --rate=44100 --channels=2 -d null.monitor >"$melody.raw" &
  recorder=$!
  ./show.scr /s 2>/dev/null &
  show=$!
  sleep "$seconds"
  kill -TERM "$show"
  wait "$show" || true
  kill "$recorder" "$busy1" "$busy2"
  wait "$recorder" "$busy1" "$busy2" 2>/dev/null || true
  echo "$melody: $(measure "$melody.raw")"
done

# Gaps: silence between the first sound and the last, in the show and by paplay.
for tone in "a.mp3 440" "b.ogg 660" "c.wav 880"; do
  set -- $tone
  ffmpeg -v error -y -f lavfi -i "sine=f=$2:d=2" "$1"
done
build_show a.mp3 b.ogg c.wav
parec --raw --format=s16le --rate=44100 --channels=2 -d null.monitor >show.raw &
recorder=$!
./show.scr /s 2>/dev/null &
show=$!
sleep 8
kill -TERM "$show"
wait "$show" || true
kill "$recorder"
wait "$recorder" 2>/dev/null || true
for file in a.mp3 b.ogg c.wav; do ffmpeg -v error -y -i "$file" "$file.play.wav"; done
parec --raw --format=s16le --rate=44100 --channels=2 -d null.monitor >peer.raw &
recorder=$!
sleep 0.5
for file in a.mp3 b.ogg c.wav; do paplay "$file.play.wav"; done
sleep 0.5
kill "$recorder"
wait "$recorder" 2>/dev/null || true
gaps() { od -An -v -t d2 -w4 "$1" | awk '
  { s = ($1 < 0 ? -$1 : $1); sum += s * s; n++
    if (n == 441) { loud = sqrt(sum / n) > 33; sum = 0; n = 0; if (loud) { if (started) silent += quiet; quiet = 0; started = 1 } else if (started) quiet++ } }
  END { print silent * 10 }'; }
ours=$(gaps show.raw)
peer=$(gaps peer.raw)
echo "gaps between three melodies: ours ${ours} ms, paplay back to back ${peer} ms"
