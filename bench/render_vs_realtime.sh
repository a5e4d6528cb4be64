#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `lumapack render` of the demo screen saver (one pass over its six items at
# their own display times and speed) at 1920 x 1080, 30 fps, against recording
# the show from the screen, which takes as long as the show: 1.0 x real time.
# Three figures for each libx264 preset: the render without encoding (the
# show drawn on the virtual clock, frames dropped), the encoding alone (the
# same frames and sound, recorded to disk beforehand, encoded as the render
# encodes them), and the whole render. Each is the best of PASSES runs, with
# the processor time it took; absolute times drift on a shared machine.
# usage: bench/render_vs_realtime.sh [BUILD_DIR] [PASSES]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
passes=${2:-3}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"

cp "$source_dir/demo/demo.toml" .
"$source_dir/demo/make-pictures" pictures
"$build/lumapack" build demo.toml -o demo.scr >/dev/null

# Runs the command given $passes times; prints the highest "N x real time"
# it reported and the processor time (user and system, all threads) of that
# run per second of video, which a busy machine changes less.
best() {
  local top=0 cpu=0 line speed used
  for _ in $(seq "$passes"); do
    line=$(/usr/bin/time -f "cpu %U %S" "$@" 2>&1 | grep -E 'x real time|^cpu ' | tr '\n' ' ')
    speed=$(sed -E 's/.*[ (]([0-9.]+) ?x real time.*/\1/' <<<"$line")
    used=$(sed -E 's/.*cpu ([0-9.]+) ([0-9.]+).*/\1 \2/' <<<"$line" | awk '{ print $1 + $2 }')
    if awk -v a="$top" -v b="$speed" 'BEGIN { exit !(b > a) }'; then
      top=$speed
      cpu=$used
    fi
  done
  awk -v s="$top" -v c="$cpu" -v v="$video" 'BEGIN { printf "%.2fx (%.3f cpu s/s)", s, c / v }'
}

mkdir recording
"$build/bench/render_bench" record demo.scr recording 2>/dev/null
video=$(awk '{ frames += $1 } END { print frames / 30 }' recording/frames.txt)
render_only=$(best "$build/bench/render_bench" show demo.scr)
echo "the demo's show: $video s of video at 1920 x 1080, 30 fps"
printf '%-10s %-32s %-32s %-32s\n' preset "render without encoding" "encoding alone" "whole render"
for preset in veryfast superfast; do
  encode=$(best "$build/bench/render_bench" encode recording --preset "$preset")
  whole=$(best "$build/lumapack" render demo.scr -o demo.mp4 --preset "$preset" --seed 1)
  printf '%-10s %-32s %-32s %-32s\n' "$preset" "$render_only" "$encode" "$whole"
done
echo "(multiples of real time, the best of $passes runs; recording the show from the screen: 1.0x."
echo " cpu s/s: processor seconds of all threads per second of video; 2 cores give 2.0 a second.)"
