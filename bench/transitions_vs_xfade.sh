#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Our transitions at 1920 x 1080 side by side with FFmpeg's xfade filter over
# the same number of frames: slideleft against our "Slide From Left" (5),
# wipeleft against "Unfold From Left" (23), hlslice against "Horizontal Lines
# From Left" (47), rectcrop against "Box Out" (69), circleopen against
# "Ellipse Out" (71), radial against "Clock" (83), dissolve against "Random
# Rectangles" (98), zoomin against "Zoom In" (103), fade against "Crossfade"
# (115) and fadeblack against "Fade To Black" (116). xfade is measured as its peers' notes say: planar input
# converted once before the filter, one filter thread, the null muxer, and a
# run without the transition subtracted.
# usage: bench/transitions_vs_xfade.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
frames=${2:-256}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -v error -f lavfi -i testsrc2=s=1920x1080:r=25 -frames:v 1 -pix_fmt bgra -f rawvideo "$work/a.bgra"
ffmpeg -v error -f lavfi -i mandelbrot=s=1920x1080:r=25 -frames:v 1 -pix_fmt bgra -f rawvideo "$work/b.bgra"
duration=$(awk -v f="$frames" 'BEGIN {printf "%.2f", f / 25}')

xfade_seconds() {  # $1: transition, $2: offset
  local t0 t1
  t0=$(date +%s%N)
  ffmpeg -hide_banner -nostats -v error -filter_threads 1 -filter_complex_threads 1 \
    -f rawvideo -pix_fmt bgra -s 1920x1080 -r 25 -i "$work/a.bgra" \
    -f rawvideo -pix_fmt bgra -s 1920x1080 -r 25 -i "$work/b.bgra" \
    -filter_complex "[0:v]format=gbrap,loop=loop=-1:size=1,setpts=N[a];[1:v]format=gbrap,loop=loop=-1:size=1,setpts=N[b];[a][b]xfade=transition=$1:duration=$duration:offset=$2[o]" \
    -map "[o]" -frames:v "$frames" -fps_mode passthrough -f null -
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}

# The median of five, in microseconds per frame, the baseline subtracted.
xfade_per_frame() {
  local runs=()
  for _ in 1 2 3 4 5; do
    local with without
    with=$(xfade_seconds "$1" 0)
    without=$(xfade_seconds "$1" 3600)
    runs+=($(( (with - without) / frames )))
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p
}

ours=$(QT_QPA_PLATFORM=offscreen "$build/bench/transitions_bench" --benchmark_filter='BM_Transition/(5|23|47|69|71|83|98|103|115|116)/' \
  --benchmark_format=csv 2>/dev/null | grep '_median' || true)
ours_per_frame() {  # microseconds per frame of our effect $1, or empty
  echo "$ours" | awk -F, -v e="\"BM_Transition/$1/256/repeats:5_median\"" '$1 == e {printf "%d", $NF * 1000}'
}
# The CSV's last column is the ms_per_frame counter; check the header to be sure.
header=$(QT_QPA_PLATFORM=offscreen "$build/bench/transitions_bench" --benchmark_filter='BM_Transition/5/' \
  --benchmark_format=csv 2>/dev/null | grep '^name' || true)
[ "${header##*,}" = "\"ms_per_frame\"" ] || { echo "unexpected benchmark output: $header" >&2; exit 1; }

printf '%-12s %-26s %10s %10s %9s\n' "xfade" "ours" "xfade us" "ours us" "speed-up"
for pair in "slideleft 5" "wipeleft 23" "hlslice 47" "rectcrop 69" "circleopen 71" "radial 83" "dissolve 98" \
  "zoomin 103" "fade 115" "fadeblack 116"; do
  set -- $pair
  peer=$(xfade_per_frame "$1")
  mine=$(ours_per_frame "$2")
  if [ -z "$mine" ]; then
    printf '%-12s %-26s %10d %10s %9s\n' "$1" "effect $2 (not built yet)" "$peer" "-" "-"
  else
    printf '%-12s %-26s %10d %10d %8.1fx\n' "$1" "effect $2" "$peer" "$mine" "$(awk -v a="$peer" -v b="$mine" 'BEGIN {print a / b}')"
  fi
done
