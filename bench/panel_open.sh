#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long the configuration panel takes to open: from the start of the
# program until the whole panel (banner, tabs, page, buttons) is on a private
# Xvfb screen of 1024 x 768. One run first takes the panel's colours at those
# points; then RUNS timed runs. No peer program opens this panel, so the
# median is printed against the 300 ms the panel may take, and beside the
# floor any Qt program pays here: an empty Qt window (tests/e2e/host_window,
# when the tests are built) timed the same way.
#
# usage: bench/panel_open.sh [BUILD_DIR] [RUNS]
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${2:-20}
TARGET_MS=300
WORK=$(mktemp -d)
XVFB=
trap '[ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null; rm -rf "$WORK"' EXIT
cd "$WORK"
exec 3< <(Xvfb -displayfd 4 -noreset -screen 0 1024x768x24 -nolisten tcp -fbdir "$WORK" 4>&1 2>/dev/null & echo "pid $!")
read -r line <&3 && XVFB=${line#pid }
read -r -t 10 number <&3
export DISPLAY=":$number" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" TMPDIR="$WORK/tmp"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$TMPDIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

convert -size 64x48 xc:orange photo.jpg
convert -size 468x60 gradient:'#204080'-'#80C0FF' BMP3:banner.bmp
cat >panel.toml <<'TOML'
title = "Panel Timing"
website = "https://example.org/"
config_banner = "banner.bmp"
[[items]]
file = "photo.jpg"
TOML
"$BUILD/lumapack" build panel.toml -o panel.scr >/dev/null

# The colour of each point "X,Y" given, as first_paint expects "X,Y=R,G,B".
colours_at() {
  import -window root reference.png
  local point
  for point in "$@"; do
    echo "$point=$(convert reference.png -format \
      "%[fx:int(255*p{$point}.r+0.5)],%[fx:int(255*p{$point}.g+0.5)],%[fx:int(255*p{$point}.b+0.5)]" info:)"
  done
}

# The reference: the panel as it looks once it is up.
./panel.scr /c &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Panel Timing$' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
# Banner, a tab, the page, the About and Close buttons, in the design's
# pixels (513 x 366 with a banner) scaled to the window.
spots=()
for spot in "256 36" "48 86" "200 260" "459 109" "459 345"; do
  read -r dx dy <<<"$spot"
  spots+=("$(awk -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" -v dx="$dx" -v dy="$dy" \
    'BEGIN { printf "%d,%d\n", x + dx * w / 513, y + dy * h / 366 }')")
done
mapfile -t panel_points < <(colours_at "${spots[@]}")
kill "$pid"
wait "$pid" || true

# Times RUNS starts of the program after "--" until the points show; prints
# "MEDIAN MIN MAX TIMEOUTS".
time_runs() {
  local times=() timeouts=0 t
  for ((run = 0; run < RUNS; run++)); do
    t=$("$BUILD/bench/first_paint" "$WORK/Xvfb_screen0" 10 "$@") || true
    if [[ $t =~ ^[0-9]+$ ]]; then times+=("$t"); else timeouts=$((timeouts + 1)); fi
    sleep 0.2
  done
  [ "${#times[@]}" -gt 0 ] || { echo "0 0 0 $timeouts"; return; }
  printf '%s\n' "${times[@]}" | sort -n | awk -v timeouts="$timeouts" \
    '{ t[NR] = $1 } END { printf "%d %d %d %d\n", t[int((NR + 1) / 2)], t[1], t[NR], timeouts }'
}

read -r median min max timeouts <<<"$(time_runs "${panel_points[@]}" -- ./panel.scr /c)"
printf '%-44s %8s %8s %8s\n' "from the program's start, $RUNS runs" "median" "min" "max"
printf '%-44s %6d ms %5d ms %5d ms\n' "configuration panel (lumasaver /c)" "$median" "$min" "$max"
host="$BUILD/tests/e2e/host_window"
if [ -x "$host" ]; then
  "$host" >/dev/null &
  pid=$!
  sleep 1
  mapfile -t host_points < <(colours_at 100,100 300,200)
  kill "$pid"
  wait "$pid" || true
  read -r floor fmin fmax ftimeouts <<<"$(time_runs "${host_points[@]}" -- "$host")"
  printf '%-44s %6d ms %5d ms %5d ms\n' "floor: an empty Qt window (host_window)" "$floor" "$fmin" "$fmax"
fi
[ "$timeouts" = 0 ] || echo "note: $timeouts of $RUNS runs did not show the panel within 10 s" >&2
awk -v m="$median" -v t="$TARGET_MS" \
  'BEGIN { printf "panel open: median %d ms against the %d ms target: ratio %.2f (%s)\n", m, t, m / t, m <= t ? "met" : "missed" }'
