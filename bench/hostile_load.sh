#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What hostile items cost a show on this machine, on a private Xvfb of
# 640 x 480: for each package, the time from the user's key to the end of
# the program and from SIGTERM to its end, both given while the item loads,
# the show's peak memory (VmHWM) and the largest the temporary folder grew.
#   slow.png     a 100-megapixel interlaced PNG (decoding alone takes seconds)
#   zeros.mp4    2,000 MB of zeros stored in 2 MB: a clip that packs 1000:1
#   zeros.bmp    500 MB of zeros: a picture within what a picture may unpack to
# Prints, never judges.
# usage: bench/hostile_load.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
exec 3< <(Xvfb -displayfd 4 -screen 0 640x480x24 -nolisten tcp -noreset 4>&1 2>/dev/null & echo "pid $!")
read -r line <&3 && pids+=("${line#pid }")
read -r -t 10 number <&3
export DISPLAY=":$number" TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config"
mkdir -p "$TMPDIR"
convert -size 32x24 xc:red red.jpg
"$build/tests/e2e/make_slow_png" slow.png 10000 10000
truncate -s 2000M zeros.mp4
truncate -s 500M zeros.bmp
for item in slow.png zeros.mp4 zeros.bmp; do
  printf 'title = "Hostile"\n[defaults]\nseconds = 1\neffects = []\n[[items]]\nfile = "red.jpg"\n[[items]]\nfile = "%s"\n' \
    "$item" >"$item.toml"
  # lumapack refuses zeros.bmp (no reader takes it) and would decode slow.png
  # for seconds: packed as another tool may pack them.
  "$build/tests/e2e/pack_unchecked" "$item.toml" "$item.scr" "$build/lumasaver"
done

# Runs $1 until its second item has begun to load, ends it with $2 (key or
# term) and prints what it cost.
measure() {
  "./$1" /s 2>/dev/null &
  local pid=$! tick hwm=0 folder=0 now start
  for ((tick = 0; tick < 400; tick++)); do
    compgen -G "$TMPDIR/lumagrove-*/SSIMG.[pbm][nmp]*" >/dev/null && break
    sleep 0.02
  done
  start=$(date +%s%3N)
  case $2 in
    key) xdotool key x ;;
    term) kill -TERM "$pid" ;;
  esac
  while kill -0 "$pid" 2>/dev/null; do
    now=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    [ "${now:-0}" -gt "$hwm" ] && hwm=$now
    now=$(du -sk "$TMPDIR" 2>/dev/null | cut -f1)
    [ "${now:-0}" -gt "$folder" ] && folder=$now
    sleep 0.01
  done
  wait "$pid" || true
  printf '%-10s %-4s ended %6d ms after it was asked to; peak memory %5d MB; temporary folder %5d MB\n' \
    "${1%.scr}" "$2" $(($(date +%s%3N) - start)) $((hwm / 1024)) $((folder / 1024))
}

for item in slow.png zeros.mp4 zeros.bmp; do
  measure "$item.scr" key
  measure "$item.scr" term
done
