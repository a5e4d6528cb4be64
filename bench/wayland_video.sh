#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A 1080p clip on a 1920 x 1080 output of a headless sway: the processor
# time the show's process takes over 10 s while it plays, as a native
# Wayland client (mpv's software renderer drawing into the show's window)
# and through XWayland (mpv's X11 output in a child window), next to mpv
# itself on its Wayland software output (wlshm), the same decoder and
# scaling without a show around it. Only the player's own process counts:
# the compositor's and XWayland's work is not in the figures.
# usage: bench/wayland_video.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
for tool in sway mpv ffmpeg; do command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }; done

# sway refuses to run as root: as root, a throwaway user runs everything.
user=$(id -un)
home=$(mktemp -d /tmp/lumagrove-wlbench.XXXXXX)
if [ "$(id -u)" = 0 ]; then
  user=lgwlbench$$
  useradd -M -d "$home" -s /bin/sh "$user"
fi
cleanup() {
  pkill -u "$user" -x sway 2>/dev/null || true
  if [ "$user" != "$(id -un)" ]; then
    sleep 0.3
    pkill -9 -u "$user" 2>/dev/null || true
    userdel "$user" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT
cd "$home"
mkdir -m 700 runtime
ffmpeg -v error -f lavfi -i testsrc2=size=1920x1080:rate=25 -t 30 -c:v libvpx -b:v 4M -pix_fmt yuv420p clip.webm
printf 'title = "Bench"\n[defaults]\nstretch = 1\n[[items]]\nfile = "clip.webm"\n' >clip.toml
"$build/lumapack" build clip.toml -o clip.scr >/dev/null
printf 'xwayland enable\noutput HEADLESS-1 resolution 1920x1080\ndefault_border none\n' >sway.config
[ "$user" = "$(id -un)" ] || chown -R "$user" "$home"

as_user() {
  local env="HOME='$home' XDG_RUNTIME_DIR='$home/runtime' WAYLAND_DISPLAY=wayland-1 LUMAGROVE_AUDIO_OUTPUT=null"
  env="$env SWAYSOCK='$(ls "$home"/runtime/sway-ipc.*.sock 2>/dev/null | head -n 1 || true)'"
  if [ "$user" = "$(id -un)" ]; then sh -c "cd '$home' && $env $1"; else su "$user" -s /bin/sh -c "cd '$home' && $env $1"; fi
}
as_user "WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c sway.config >sway.log 2>&1 &"
for ((tick = 0; tick < 100; tick++)); do [ -S "$home/runtime/wayland-1" ] && break; sleep 0.1; done
[ -S "$home/runtime/wayland-1" ] || { echo "sway did not start" >&2; exit 1; }
sleep 0.5

# Milliseconds of processor time the process matching $2 takes over 10 s,
# 3 s after `swaymsg exec $1` started it.
cpu_ms() {
  as_user "swaymsg exec \"$1\"" >/dev/null
  sleep 3
  local pid before after tick
  pid=$(pgrep -n -u "$user" -f "$2")  # the newest: the program, not the shell that started it
  [ -n "$pid" ] || { echo "nothing runs as $2" >&2; exit 1; }
  tick=$(getconf CLK_TCK)
  before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  sleep 10
  after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  kill "$pid"
  sleep 1
  echo $(((after - before) * 1000 / tick))
}

native=$(cpu_ms "$home/clip.scr /s" "clip.scr /s")
xwayland=$(cpu_ms "env QT_QPA_PLATFORM=xcb $home/clip.scr /s" "clip.scr /s")
peer=$(cpu_ms "mpv --no-config --vo=wlshm --fs --loop-file=inf --ao=null $home/clip.webm" "mpv --no-config")
echo "1080p clip, processor time over 10 s: native Wayland ${native} ms, through XWayland ${xwayland} ms," \
  "mpv --vo=wlshm ${peer} ms (native / mpv: $(awk -v a="$native" -v b="$peer" 'BEGIN { printf "%.2f", a / b }')," \
  "native / XWayland: $(awk -v a="$native" -v b="$xwayland" 'BEGIN { printf "%.2f", a / b }'))"
