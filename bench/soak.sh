#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Soak run: 2,000 item changes with 1 ms display times and 4-step
# transitions at 1920 x 1080 on a private Xvfb; prints resident memory at the
# start and the end and the item-change rate.
# usage: bench/soak.sh [BUILD_DIR] [CHANGES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
changes=${2:-2000}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

cd "$work"
convert -size 1920x1080 gradient:'#203060-#E0A040' one.jpg
convert -size 1600x1000 plasma:'#104010'-'#A0E0A0' -seed 5 two.jpg
convert -size 1920x1080 xc:'#402020' -fill white -draw 'circle 960,540 960,100' three.png
convert -size 64x64 xc:black -fill white -draw 'circle 32,32 32,4' mask.png
cat >soak.toml <<'TOML'
title = "Soak"
[defaults]
effects = [1, 5, 9, 10, 13, 14, 19, 21]
[[masks]]
file = "mask.png"
[[items]]
file = "one.jpg"
[items.caption]
text = "One"
[[items]]
file = "two.jpg"
mask = 0
[[items]]
file = "three.png"
TOML
"$build/lumapack" build soak.toml -o soak.scr >/dev/null

exec 3< <(Xvfb -displayfd 4 -noreset -screen 0 1920x1080x24 -nolisten tcp 4>&1 2>/dev/null & echo "pid $!")
read -r line <&3
xvfb=${line#pid }
read -r -t 10 number <&3
# In a sanitizer build, leaks of system libraries are not ours.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:${LSAN_OPTIONS:-}"
DISPLAY=":$number" XDG_RUNTIME_DIR="$work" "$build/bench/soak" soak.scr "$changes"
