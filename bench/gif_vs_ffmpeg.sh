#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An animated GIF of 100 frames at 1920 x 1080 played on a 1920 x 1080 Xvfb
# screen as the show plays it (compose, scale, blend over the backdrop, show):
# first at the frames' delays, where the main thread only shows what the
# worker drew; then back to back, decoding included, side by side with FFmpeg
# decoding the same GIF to BGRA frames on one thread. Also prints resident
# memory while the GIF plays against a still picture.
# usage: bench/gif_vs_ffmpeg.sh [BUILD_DIR] [PASSES]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
passes=${2:-3}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"

# Every frame changes everywhere: the heaviest kind of GIF.
ffmpeg -v error -f lavfi -i mandelbrot=s=1920x1080:r=10 -frames:v 100 anim.gif
convert -size 1920x1080 gradient:'#203060-#E0A040' still.png
cat >gif.toml <<'TOML'
title = "GIF"
[defaults]
stretch = 0
effects = []
[[items]]
file = "still.png"
[[items]]
file = "anim.gif"
TOML
"$build/lumapack" build gif.toml -o gif.scr >/dev/null
echo "GIF: 100 frames, 1920x1080, $(($(stat -c %s anim.gif) / 1048576)) MB"

exec 3< <(Xvfb -displayfd 4 -noreset -screen 0 1920x1080x24 -nolisten tcp 4>&1 2>/dev/null & echo "pid $!")
read -r line <&3
xvfb=${line#pid }
read -r -t 10 number <&3
paced=$(DISPLAY=":$number" XDG_RUNTIME_DIR="$work" "$build/bench/gif_bench" gif.scr 1 paced)
echo "$paced"
ours=$(DISPLAY=":$number" XDG_RUNTIME_DIR="$work" "$build/bench/gif_bench" gif.scr "$passes" back-to-back)
echo "$ours"

seconds() {  # wall time of the command, in seconds
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
}
decode() { ffmpeg -v error -threads 1 -filter_threads 1 -i anim.gif "$@" -vf format=bgra -f null -; }
all=$(seconds decode)
one=$(seconds decode -frames:v 1)
peer=$(awk -v all="$all" -v one="$one" 'BEGIN {printf "%.2f", (all - one) / 1000 / 99}')
median=$(echo "$ours" | sed -n 's/^ms per frame: median \([0-9.]*\),.*/\1/p')
printf '%-44s %8s %8s %7s\n' "1080p GIF frame, back to back" "ours ms" "peer ms" "ratio"
printf '%-44s %8s %8s %7s\n' "peer: ffmpeg GIF decode to BGRA, 1 thread" "$median" "$peer" \
  "$(awk -v a="$median" -v b="$peer" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}')"
