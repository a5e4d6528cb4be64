#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A 24-megapixel JPEG fitted to 1920 x 1080 (size mode 0), side by side with
# vipsthumbnail (libvips) and ImageMagick's convert -resize producing the same
# size from the same file; each writes its result as a binary PPM. Prints the
# median of several runs (with the fastest and slowest) and our time as a
# ratio of each peer's, then the whole LoadImage path as a Google Benchmark.
# usage: bench/load_vs_peers.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 6000x4000 gradient:'#C04020-#2040C0' -attenuate 0.4 +noise Gaussian -quality 90 "$work/big.jpg"

# "MEDIAN FASTEST-SLOWEST" wall time in milliseconds of running "$@" $runs times.
timed_ms() {
  local times=() t0 t1
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)], a[1] "-" a[NR]}'
}

read -r ours ours_spread < <(QT_QPA_PLATFORM=offscreen timed_ms "$build/bench/fit_jpeg" "$work/big.jpg" "$work/ours.ppm" 1920 1080)
read -r vips vips_spread < <(timed_ms vipsthumbnail "$work/big.jpg" -s 1920x1080 -o "$work/vips.ppm")
read -r magick magick_spread < <(timed_ms convert "$work/big.jpg" -resize 1920x1080 "$work/magick.ppm")
size() { identify -format '%wx%h' "$1"; }
[ "$(size "$work/ours.ppm")" = "$(size "$work/vips.ppm")" ] \
  || echo "note: sizes differ: ours $(size "$work/ours.ppm"), vips $(size "$work/vips.ppm")" >&2

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
printf '%-30s %8s %9s %8s %9s %6s\n' "24 MP JPEG to $(size "$work/ours.ppm")" "ours ms" "spread" "peer ms" "spread" "ratio"
printf '%-30s %8d %9s %8d %9s %6s\n' "peer: vipsthumbnail" "$ours" "$ours_spread" "$vips" "$vips_spread" \
  "$(ratio "$ours" "$vips")"
printf '%-30s %8d %9s %8d %9s %6s\n' "peer: convert -resize" "$ours" "$ours_spread" "$magick" "$magick_spread" \
  "$(ratio "$ours" "$magick")"
echo
QT_QPA_PLATFORM=offscreen "$build/bench/load_image_bench" --benchmark_format=console 2>/dev/null | grep -E 'Benchmark|median|mean'
