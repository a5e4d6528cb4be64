#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A hostile GIF: three frames of 10000 x 10000 pixels (100 megapixels each)
# in a file of some 200 KB, shown on a 1920 x 1080 Xvfb screen. Prints the
# time from the show's start to the GIF's first picture, the peak resident
# memory against one canvas of 400 MB (the budget is two), and how long
# SIGTERM takes to end the show at several moments of it (reading the first
# frame, drawing later ones) next to a show of a small picture: the ratio is
# ours over the small show's, each the median of RUNS.
# usage: bench/big_gif.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" LUMAGROVE_AUDIO_OUTPUT=null
mkdir "$TMPDIR"

"$build/tests/e2e/make_gif" big.gif 10000 10000 3
convert -size 64x48 xc:blue blue.png
for item in big.gif blue.png; do
  printf 'title = "Bench"\n[defaults]\nseconds = 30\nstretch = 0\neffects = []\n[[items]]\nfile = "%s"\n' "$item" >"$item.toml"
  "$build/lumapack" build "$item.toml" -o "${item%%.*}.scr" >/dev/null
done
echo "GIF: $(($(stat -c %s big.gif) / 1024)) KB, 3 frames of 10000x10000"

exec 3< <(Xvfb -displayfd 4 -noreset -screen 0 1920x1080x24 -nolisten tcp -fbdir "$work" 4>&1 2>/dev/null & echo "pid $!")
read -r line <&3
xvfb=${line#pid }
read -r -t 10 number <&3
export DISPLAY=":$number"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now_ms() { date +%s%3N; }

# The first picture: the centre of the screen turns red.
first=()
for ((run = 0; run < runs; run++)); do
  start=$(now_ms)
  ./big.scr /s &
  pid=$!
  "$build/tests/e2e/framebuffer_watch" "$work/Xvfb_screen0" 30 960,540 >watch.log &
  watch=$!
  until grep -q ' 255,0,0$' watch.log 2>/dev/null; do sleep 0.02; done
  first+=($(($(now_ms) - start)))
  kill "$watch" 2>/dev/null || true
  sleep 2
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
done
echo "first picture: median $(printf '%s\n' "${first[@]}" | median) ms ($(printf '%s ' "${first[@]}")ms)"
echo "peak memory 2 s later: $((peak / 1024)) MB = $(awk -v p="$peak" 'BEGIN { printf "%.2f", p / (10000 * 10000 * 4 / 1024) }') canvases"

# SIGTERM to the end of the program, at moments of the show.
term_ms() {  # $1: program, $2: seconds into the show
  local pid start
  "./$1" /s &
  pid=$!
  sleep "$2"
  start=$(now_ms)
  kill -TERM "$pid"
  wait "$pid" || true
  echo $(($(now_ms) - start))
}
for moment in 0.3 1 3; do
  ours=() small=()
  for ((run = 0; run < runs; run++)); do
    ours+=($(term_ms big.scr "$moment"))
    small+=($(term_ms blue.scr "$moment"))
  done
  a=$(printf '%s\n' "${ours[@]}" | median)
  b=$(printf '%s\n' "${small[@]}" | median)
  echo "SIGTERM ${moment} s in: big GIF ${a} ms, small picture ${b} ms, ratio $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }')"
done
