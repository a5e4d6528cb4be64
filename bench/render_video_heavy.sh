#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `lumapack render` of a video-heavy package: three 20 s 1080p H.264 clips
# with sound (made here with FFmpeg) between two pictures, rendered at 1920 x
# 1080, 30 fps, libx264 PRESET, against FFmpeg re-encoding that rendered file
# with the same encoder settings (decoding it included). The figure is the
# processor time (user + system) of each, the median of RUNS runs with the
# fastest and slowest, and ours as a ratio of the peer's; wall times beside.
# usage: bench/render_video_heavy.sh [BUILD_DIR] [RUNS] [PRESET]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
preset=${3:-veryfast}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for n in 1 2 3; do
  ffmpeg -v error -f lavfi -i "testsrc2=s=1920x1080:r=30:d=20" -f lavfi -i "sine=f=$((220 * n)):d=20" \
    -c:v libx264 -preset ultrafast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 160k -shortest "clip$n.mp4"
done
convert -size 1920x1080 gradient:'#203060-#E0A040' first.jpg
convert -size 1920x1080 gradient:'#40A060-#602030' last.jpg
cat >video.toml <<'TOML'
title = "Video Heavy"
[defaults]
seconds = 3
[[items]]
file = "first.jpg"
[[items]]
file = "clip1.mp4"
[[items]]
file = "clip2.mp4"
[[items]]
file = "clip3.mp4"
[[items]]
file = "last.jpg"
TOML
"$build/lumapack" build video.toml -o video.scr >/dev/null

# "CPU WALL" seconds of one run of "$@".
timed() {
  /usr/bin/time -f '%U %S %e' -o times "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  awk '{printf "%.2f %.2f\n", $1 + $2, $3}' times
}
# "MEDIAN FASTEST-SLOWEST WALL_MEDIAN" of RUNS runs of "$@".
median_of_runs() {
  local cpu=() wall=() c w
  for _ in $(seq "$runs"); do
    read -r c w < <(timed "$@")
    cpu+=("$c") wall+=("$w")
  done
  local wall_median
  wall_median=$(printf '%s\n' "${wall[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  printf '%s\n' "${cpu[@]}" | sort -n | awk -v w="$wall_median" '{a[NR]=$1} END {print a[int((NR+1)/2)], a[1] "-" a[NR], w}'
}

render=("$build/lumapack" render video.scr -o rendered.mp4 --size 1920x1080 --fps 30 --items 5 --preset "$preset")
read -r ours ours_spread ours_wall < <(median_of_runs "${render[@]}")
length=$(ffprobe -v error -show_entries format=duration -of csv=p=0 rendered.mp4)
peer=(ffmpeg -v error -y -i rendered.mp4 -c:v libx264 -preset "$preset" -crf 23 -g 300 -pix_fmt yuv420p
  -colorspace smpte170m -color_range tv -c:a aac -b:a 160k peer.mp4)
read -r theirs theirs_spread theirs_wall < <(median_of_runs "${peer[@]}")

printf 'rendered: %.1f s of video, libx264 %s, %d runs each\n' "$length" "$preset" "$runs"
printf '%-40s %8s %12s %8s\n' "" "CPU s" "spread" "wall s"
printf '%-40s %8s %12s %8s\n' "ours: lumapack render" "$ours" "$ours_spread" "$ours_wall"
printf '%-40s %8s %12s %8s\n' "peer: ffmpeg re-encoding the output" "$theirs" "$theirs_spread" "$theirs_wall"
awk -v a="$ours" -v b="$theirs" -v l="$length" -v w="$ours_wall" 'BEGIN {
  printf "processor time: %.2fx the peer'"'"'s (target <= 1.15x); the render runs at %.2fx real time\n", a / b, l / w }'
