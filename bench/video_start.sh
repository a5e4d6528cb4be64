#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Video start: a 20 MB 1080p H.264 clip in a package, from its item's load
# (copied out, probed, mpv opening it) to its first picture on a 1920 x 1080
# Xvfb screen. No peer plays packaged videos; the ratio is to the 300 ms the
# show allows itself.
# usage: bench/video_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-7}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"

# Green with grain, so that the clip does not shrink to nothing.
ffmpeg -v error -f lavfi -i "color=c=0x00c000:size=1920x1080:rate=25,noise=alls=12:allf=t" -t 16 \
  -c:v libx264 -preset veryfast -b:v 10M -pix_fmt yuv420p clip.mp4
convert -size 64x48 xc:blue blue.png
cat >video.toml <<'TOML'
title = "Video"
mute_video = true
[defaults]
stretch = 1
effects = []
[[items]]
file = "blue.png"
[[items]]
file = "clip.mp4"
TOML
"$build/lumapack" build video.toml -o video.scr >/dev/null
echo "clip: $(($(stat -c %s clip.mp4) / 1048576)) MB, 1920x1080 H.264"

exec 3< <(Xvfb -displayfd 4 -noreset -screen 0 1920x1080x24 -nolisten tcp 4>&1 2>/dev/null & echo "pid $!")
read -r line <&3
xvfb=${line#pid }
read -r -t 10 number <&3
DISPLAY=":$number" XDG_RUNTIME_DIR="$work" LUMAGROVE_AUDIO_OUTPUT=null \
  "$build/bench/video_start_bench" video.scr "$runs" 2> >(grep -v '^ALSA\|pw\.' >&2)
