#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Show start on a 1920 x 1080 Xvfb screen, from the program's start until
# its first picture fills the screen, the median of RUNS starts of each:
# - a show of 100,000 items against the same show of 10 items (the first
#   item red, the others blue): the time as a ratio of the 10-item show's,
#   and the peak resident memory of each until that moment;
# - a show of one tiny item against an empty Qt window covering the screen
#   (tests/e2e/host_window), the floor any Qt program pays here: the time as
#   a ratio of the empty window's.
# usage: bench/show_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-7}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
exec 3< <(Xvfb -displayfd 4 -noreset -screen 0 1920x1080x24 -nolisten tcp -fbdir "$work" 4>&1 2>/dev/null & echo "pid $!")
read -r line <&3 && xvfb=${line#pid }
read -r -t 10 number <&3
export DISPLAY=":$number" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$TMPDIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

convert -size 16x16 xc:red red.png
convert -size 16x16 xc:blue blue.png
manifest() {  # $1: how many items
  printf 'title = "Start"\n[defaults]\nstretch = 1\nseconds = 60\n[[items]]\nfile = "red.png"\n'
  for ((i = 1; i < $1; i++)); do printf '[[items]]\nfile = "blue.png"\n'; done
}
for count in 1 10 100000; do
  manifest "$count" >"items$count.toml"
  "$build/lumapack" build "items$count.toml" -o "items$count.scr" >/dev/null
done

red=(960,540=255,0,0 0,0=255,0,0 1919,1079=255,0,0 1919,0=255,0,0)
green=(960,540=0,192,0 0,0=0,192,0 1919,1079=0,192,0)

# "MEDIAN FASTEST-SLOWEST PEAK_KB" of RUNS starts of the program after "--"
# until the points before it show; the peak is the largest of the runs.
time_runs() {
  local times=() peak=0 t kb
  for ((run = 0; run < runs; run++)); do
    t=$(/usr/bin/time -f '%M' -o "$work/rss" "$build/bench/first_paint" "$work/Xvfb_screen0" 20 "$@") \
      || { echo "timeout in: $*" >&2; return 1; }
    kb=$(tail -n 1 "$work/rss")
    [ "$kb" -gt "$peak" ] && peak=$kb
    times+=("$t")
    sleep 0.3
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v peak="$peak" \
    '{ t[NR] = $1 } END { printf "%d %d-%d %d\n", t[int((NR + 1) / 2)], t[1], t[NR], peak }'
}

measured=$(time_runs "${red[@]}" -- ./items10.scr /s) && read -r ten ten_spread ten_kb <<<"$measured"
measured=$(time_runs "${red[@]}" -- ./items100000.scr /s) && read -r many many_spread many_kb <<<"$measured"
measured=$(time_runs "${red[@]}" -- ./items1.scr /s) && read -r tiny tiny_spread tiny_kb <<<"$measured"
measured=$(time_runs "${green[@]}" -- "$build/tests/e2e/host_window" 1920 1080 0 0) \
  && read -r empty empty_spread empty_kb <<<"$measured"

printf '%-36s %8s %11s %9s\n' "first picture, $runs runs" "median" "spread" "peak"
row() { printf '%-36s %5d ms %11s %6d MB\n' "$1" "$2" "$3" $(($4 / 1024)); }
row "show of 10 items" "$ten" "$ten_spread" "$ten_kb"
row "show of 100,000 items" "$many" "$many_spread" "$many_kb"
row "show of one tiny item" "$tiny" "$tiny_spread" "$tiny_kb"
row "peer: an empty Qt window" "$empty" "$empty_spread" "$empty_kb"
awk -v a="$many" -v b="$ten" -v ka="$many_kb" -v kb="$ten_kb" 'BEGIN {
  printf "100,000 items: %.2fx the 10-item time (target <= 1.5x), %+d MB peak (target <= +20 MB)\n", a / b, (ka - kb) / 1024 }'
awk -v a="$tiny" -v b="$empty" 'BEGIN {
  printf "one tiny item: %.2fx the empty window (target <= 2x)\n", a / b }'
