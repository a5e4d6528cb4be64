#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Flash start: a show whose first item is a Flash movie, from the show's
# start to the movie's first frame on a 1024 x 768 Xvfb screen (the helper
# starting, its web engine, the web-assembly player, the movie), against the
# same show with a still picture first; and the memory the helper's process
# tree takes (proportional set size, so that pages its processes share count
# once), against the show's own. No peer plays Flash movies in a screen saver.
# How long the panel showed white before the first movie's first frame.
# Then a movie that comes second, after a blue picture of 3 s (the helper
# started with the show meanwhile): from its item's start to its first frame,
# and whether its panel showed anything but the background before it. Last,
# a movie of 2 s that stops on its last frame, shown until its end: from its
# stop (its purple last frame) to the picture that follows.
# usage: bench/flash_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; pkill -f "$work/" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"

"$build/tests/e2e/make_swf" movie.swf 200 100 10 ff8000 5 800080 stop zlib
convert -size 200x100 xc:'#ff8000' still.png
for first in movie.swf still.png; do
  cat >"${first%.*}.toml" <<TOML
title = "Bench"
[defaults]
stretch = 2
effects = []
[[items]]
file = "$first"
seconds = -2
[[items]]
file = "still.png"
TOML
  "$build/lumapack" build "${first%.*}.toml" -o "${first%.*}.scr" >/dev/null
done
convert -size 64x48 xc:blue blue.png
cat >later.toml <<'TOML'
title = "Bench"
[defaults]
stretch = 2
effects = []
[background]
color = "#336699"
color2 = "#336699"
[[items]]
file = "blue.png"
seconds = 3
stretch = 1
[[items]]
file = "movie.swf"
seconds = -2
TOML
"$build/lumapack" build later.toml -o later.scr >/dev/null
"$build/tests/e2e/make_swf" stops.swf 200 100 10 ff8000 19 800080 stop zlib
cat >stops.toml <<'TOML'
title = "Bench"
[defaults]
stretch = 2
effects = []
seconds = 30
[[items]]
file = "stops.swf"
seconds = -1
[[items]]
file = "blue.png"
TOML
"$build/lumapack" build stops.toml -o stops.scr >/dev/null

exec 3< <(Xvfb -displayfd 4 -noreset -screen 0 1024x768x24 -nolisten tcp -fbdir "$work" 4>&1 2>/dev/null & echo "pid $!")
read -r line <&3
xvfb=${line#pid }
read -r -t 10 number <&3
export DISPLAY=":$number" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" LUMAGROVE_AUDIO_OUTPUT=null

# Proportional set size in kB of process $1 and all its descendants.
tree_pss() {
  local pids=$1 frontier=$1 children
  while [ -n "$frontier" ]; do
    children=$(for p in $frontier; do pgrep -P "$p" || true; done)
    pids="$pids $children"
    frontier=$children
  done
  for p in $pids; do awk '/^Pss:/ { print $2 }' "/proc/$p/smaps_rollup" 2>/dev/null || true; done |
    awk '{ sum += $1 } END { print sum + 0 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Milliseconds from the start of $1 to orange in the middle of the screen.
first_frame() {
  "$build/tests/e2e/framebuffer_watch" "$work/Xvfb_screen0" 20 512,384 >watch.log &
  local watch=$! start
  start=$(date +%s%3N)
  "./$1" /s 2>/dev/null &
  show=$!
  while ! grep -q " 255,128,0$" watch.log; do
    kill -0 "$watch" 2>/dev/null || { echo "no frame of $1 within 20 s" >&2; exit 1; }
    sleep 0.02
  done
  echo $(($(date +%s%3N) - start))
  kill "$watch" 2>/dev/null || true
}

# Milliseconds the middle of the screen was white (the web view's first
# frames) before the first orange, from the last watch.
white_before_frame() {
  awk 'white_since { white += $1 - white_since; white_since = 0 }
       $2 == "255,128,0" { found = 1; exit }
       $2 == "255,255,255" { white_since = $1 }
       END { print white + 0 }' watch.log
}

: >white.ms
for scr in movie.scr still.scr; do
  : >"$scr.ms"
  for ((run = 0; run < runs; run++)); do
    first_frame "$scr" >>"$scr.ms"
    [ "$scr" = movie.scr ] && white_before_frame >>white.ms
    if [ "$scr" = movie.scr ] && [ "$run" = 0 ]; then
      sleep 2  # settled
      helper=$(pgrep -f "lumaflash --window")
      echo "$(tree_pss "$helper")" >helper.kb
      awk '/^Pss:/ { print $2 }' "/proc/$show/smaps_rollup" >show_flash.kb
    fi
    if [ "$scr" = still.scr ] && [ "$run" = 0 ]; then
      sleep 2
      pgrep -f "lumaflash --window" >/dev/null && { echo "the helper started for a show without Flash" >&2; exit 1; }
      awk '/^Pss:/ { print $2 }' "/proc/$show/smaps_rollup" >show_plain.kb
    fi
    kill -TERM "$show"
    wait "$show" 2>/dev/null || true
  done
done

# The movie second: what the middle of the screen showed from the end of the
# blue picture (the movie's item starts: its background shows) to the movie's
# first orange frame.
: >later.ms
: >later.flashes
for ((run = 0; run < runs; run++)); do
  first_frame later.scr >/dev/null
  kill -TERM "$show"
  wait "$show" 2>/dev/null || true
  awk '$2 == "0,0,255" { blue = 1; next } blue && !start { start = $1 } $2 == "255,128,0" { print $1 - start; exit }' \
    watch.log >>later.ms
  awk '$2 == "0,0,255" { after = 1; next } after && $2 == "255,128,0" { exit }
       after && $2 != "51,102,153" { bad++ } END { print bad + 0 }' watch.log >>later.flashes
done
echo "a movie after a picture: its item's start to its first frame, median of $runs: $(median <later.ms) ms" \
  "(runs: $(tr '\n' ' ' <later.ms)); other colours than the background before it: $(tr '\n' ' ' <later.flashes)"

# The stop: the movie's purple last frame to the blue picture.
: >stop.ms
for ((run = 0; run < runs; run++)); do
  "$build/tests/e2e/framebuffer_watch" "$work/Xvfb_screen0" 30 512,384 >watch.log &
  watch=$!
  ./stops.scr /s 2>/dev/null &
  show=$!
  while ! grep -q " 0,0,255$" watch.log; do
    kill -0 "$watch" 2>/dev/null || { echo "no picture after the stopped movie within 30 s" >&2; exit 1; }
    sleep 0.05
  done
  kill "$watch" 2>/dev/null || true
  kill -TERM "$show"
  wait "$show" 2>/dev/null || true
  awk '$2 == "128,0,128" && !purple { purple = $1 } $2 == "0,0,255" { print purple ? $1 - purple : "none"; exit }' \
    watch.log >>stop.ms
done
echo "a movie that stops, shown until its end: its stop to the next item, median of $runs: $(median <stop.ms) ms" \
  "(runs: $(tr '\n' ' ' <stop.ms))"

movie=$(median <movie.scr.ms)
still=$(median <still.scr.ms)
echo "first frame, median of $runs: Flash movie ${movie} ms, still picture ${still} ms (ratio $(awk -v a="$movie" -v b="$still" 'BEGIN { printf "%.1f", a / b }'))"
echo "  runs (ms): Flash $(tr '\n' ' ' <movie.scr.ms)| still $(tr '\n' ' ' <still.scr.ms)"
echo "  white shown before the first movie's first frame (ms): $(tr '\n' ' ' <white.ms)"
echo "memory (PSS): helper tree $(($(cat helper.kb) / 1024)) MB;" \
  "the show's own process $(($(cat show_flash.kb) / 1024)) MB with Flash, $(($(cat show_plain.kb) / 1024)) MB without (no helper started)"
