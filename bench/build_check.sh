#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What decoding every picture costs a build from a folder of phone photos:
# PHOTOS (default 50) JPEGs of 4032 x 3024, as phones take them (about 4 MB
# each, noise over a gradient). Prints the median wall time of RUNS runs of
# `lumapack build --from` (which has every picture decoded by lumapack-render
# before it packs them), of that decoding alone (lumapack-render
# --decode-pictures: JPEGs at an eighth of their size, a few at once), and,
# for scale, of decoding each photo at its full size one after the other
# (bench/fit_jpeg). Prints, never judges.
# usage: bench/build_check.sh [BUILD_DIR] [PHOTOS] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
photos=${2:-50}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/photos"
convert -size 4032x3024 gradient:orange-purple \( -size 4032x3024 xc: +noise Random -blur 0x1.5 \) \
  -compose overlay -composite -quality 92 "$work/photos/photo-1.jpg"
for i in $(seq 2 "$photos"); do cp "$work/photos/photo-1.jpg" "$work/photos/photo-$i.jpg"; done
for i in $(seq 1 "$photos"); do printf '.jpg\0%s\0' "$work/photos/photo-$i.jpg"; done >"$work/request"

# "MEDIAN FASTEST-SLOWEST" wall time in milliseconds of running "$@" $runs times.
timed_ms() {
  local times=() t0 t1
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)], a[1] "-" a[NR]}'
}
decode_all() { "$build/lumapack-render" --decode-pictures <"$work/request"; }
full_size_all() {
  local i
  for i in $(seq 1 "$photos"); do
    QT_QPA_PLATFORM=offscreen "$build/bench/fit_jpeg" "$work/photos/photo-$i.jpg" /dev/null 4032 3024
  done
}

read -r build_ms build_spread < <(timed_ms "$build/lumapack" build --from "$work/photos" -o "$work/out.scr" \
  --engine "$build/lumasaver")
read -r check_ms check_spread < <(timed_ms decode_all)
read -r full_ms full_spread < <(timed_ms full_size_all)
size=$(du -sm "$work/photos" | cut -f1)
printf 'build --from of %d photos (%d MB): %6d ms (%s)\n' "$photos" "$size" "$build_ms" "$build_spread"
printf '  of which their decoding:          %6d ms (%s), %d%% of the build\n' "$check_ms" "$check_spread" \
  $((100 * check_ms / build_ms))
printf 'each decoded at full size in turn:  %6d ms (%s)\n' "$full_ms" "$full_spread"
