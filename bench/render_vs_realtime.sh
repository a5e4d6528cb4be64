#!/usr/bin/env bash
# `lumapack render` of the demo screen saver (one pass over its six items at
# their own display times and speed) at 1920 x 1080, 30 fps, against recording
# the show from the screen, which takes as long as the show: 1.0 x real time.
# Three figures for each libx264 preset: the render without encoding (the
# show drawn on the virtual clock, frames dropped), the encoding alone (the
# same frames and sound, recorded to disk beforehand, encoded as the render
# encodes them), and the whole render. Each is the best of PASSES runs;
# absolute times drift on a shared machine.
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

best() {  # the highest "N x real time" of $passes runs of the command given
  local top=0 line speed
  for _ in $(seq "$passes"); do
    line=$("$@" 2>/dev/null | grep -E 'x real time' | tail -1)
    speed=$(sed -E 's/.*[ (]([0-9.]+) ?x real time.*/\1/' <<<"$line")
    top=$(awk -v a="$top" -v b="$speed" 'BEGIN { print (b > a ? b : a) }')
  done
  echo "$top"
}

render_only=$(best "$build/bench/render_bench" show demo.scr)
mkdir recording
"$build/bench/render_bench" record demo.scr recording 2>/dev/null
printf '%-10s %24s %16s %14s\n' preset "render without encoding" "encoding alone" "whole render"
for preset in veryfast superfast; do
  encode=$(best "$build/bench/render_bench" encode recording --preset "$preset")
  whole=$(best "$build/lumapack" render demo.scr -o demo.mp4 --preset "$preset" --seed 1)
  printf '%-10s %23sx %15sx %13sx\n' "$preset" "$render_only" "$encode" "$whole"
done
echo "(multiples of real time; recording the show from the screen: 1.0x)"
