#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Processor time a slide show costs while it runs: six 1920 x 1080 JPEG photos,
# 5 s each, fitted, on a 1920 x 1080 Xvfb; the processor time of the show's
# process tree and of the X server over DURATION seconds after a START-second
# start, in seconds per minute, the median of RUNS runs (with the spread) of:
# - ours with effects 1-120 at speed 5, and with the full-screen effects only
#   (slides 1-8, zooms 103-114, fades 115/116);
# - ours with `effects = []` (the pictures change at once);
# - feh --fullscreen --slideshow-delay 5, and
#   mpv --fs --image-display-duration=5 --vo=x11 (the slide shows a Linux user
#   would otherwise run; installed by scripts/install-deps);
# - with OLD_LUMASAVER given (an earlier build's lumasaver), ours before too,
#   in the same run, and the ratios after / before.
# Also prints the refresh rate the show paced its screen at and its
# transitions' timing (no shorter than steps x 9 ms).
# usage: bench/show_cpu.sh [BUILD_DIR] [RUNS] [OLD_LUMASAVER]
#   DURATION=60 START=3 in the environment set the measured window.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
old=${3:+$(realpath "$3")}
duration=${DURATION:-60}
start=${START:-3}
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
for tool in feh mpv Xvfb convert; do
  command -v "$tool" >/dev/null || { echo "show_cpu: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done

exec 3< <(Xvfb -displayfd 4 -noreset -screen 0 1920x1080x24 -nolisten tcp 4>&1 2>/dev/null & echo "pid $!")
read -r line <&3 && xvfb=${line#pid }
read -r -t 10 number <&3
export DISPLAY=":$number" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$TMPDIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Six photo-like pictures: smooth gradients with grain, as a camera's are.
colours=('#203060-#E0A040' '#104010-#A0E0A0' '#602020-#F0D0B0' '#101010-#80C0F0' '#405000-#F0F080' '#300040-#E0A0E0')
for i in 0 1 2 3 4 5; do
  convert -size 1920x1080 gradient:"${colours[$i]}" -seed "$i" -attenuate 0.4 +noise Gaussian -quality 90 "photo$i.jpg"
done
manifest() {  # $1: the effects line
  printf 'title = "Show"\n[defaults]\nstretch = "fit"\nseconds = 5\neffect_speed = 5\n%s\n' "$1"
  for i in 0 1 2 3 4 5; do printf '[[items]]\nfile = "photo%d.jpg"\n' "$i"; done
}
all=$(seq -s, 1 120)
manifest "effects = [$all]" >all.toml
manifest 'effects = [1, 2, 3, 4, 5, 6, 7, 8, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116]' >full.toml
manifest 'effects = []' >none.toml
for show in all full none; do "$build/lumapack" build "$show.toml" -o "$show.scr" >/dev/null; done

ticks=$(getconf CLK_TCK)
# The processor ticks (user and system) of process $1 and all its descendants.
tree_ticks() {
  local total=0 pid
  for pid in $(descendants "$1"); do
    total=$((total + $(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
descendants() {
  local child
  echo "$1"
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do descendants "$child"; done
}
stop_tree() {
  local pids
  pids=$(descendants "$1")
  kill $pids 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# "SAVER XSERVER" processor seconds per minute of one run of the command given.
measure() {
  "$@" >"$work/out.log" 2>&1 &
  local pid=$! saver0 x0 saver1 x1
  sleep "$start"
  saver0=$(tree_ticks "$pid") x0=$(tree_ticks "$xvfb")
  sleep "$duration"
  saver1=$(tree_ticks "$pid") x1=$(tree_ticks "$xvfb")
  stop_tree "$pid"
  kill -0 "$xvfb" || { echo "show_cpu: the X server ended" >&2; exit 1; }
  awk -v s=$((saver1 - saver0)) -v x=$((x1 - x0)) -v t="$ticks" -v d="$duration" \
    'BEGIN { printf "%.3f %.3f\n", s / t * 60 / d, x / t * 60 / d }'
}

logging='lumagrove.presentation.info=true;lumagrove.transition.info=true'
declare -A together saver xserver spread
# Measures show $1 RUNS times with the command after it; keeps the medians.
bench_show() {
  local name=$1 figures=() s x
  shift
  for ((run = 0; run < runs; run++)); do
    read -r s x < <(measure "$@")
    figures+=("$s $x")
    [ -s "$work/out.log" ] && cat "$work/out.log" >>"$work/$name.log"
    sleep 1
  done
  read -r saver[$name] xserver[$name] together[$name] spread[$name] < <(printf '%s\n' "${figures[@]}" | awk '
    { s[NR] = $1; x[NR] = $2; t[NR] = $1 + $2 }
    function median(a, n,   i, j, v) {
      for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j > 0 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v }
      return a[int((n + 1) / 2)]
    }
    END { m = median(t, NR); printf "%.2f %.2f %.2f %.2f-%.2f\n", median(s, NR), median(x, NR), m, t[1], t[NR] }')
}

ours() { env QT_LOGGING_RULES="$logging" "$1" --package "$2" /s; }
bench_show all ours "$build/lumasaver" all.scr
[ -n "$old" ] && bench_show all_before ours "$old" all.scr
bench_show full ours "$build/lumasaver" full.scr
[ -n "$old" ] && bench_show full_before ours "$old" full.scr
bench_show none ours "$build/lumasaver" none.scr
bench_show feh feh --fullscreen --slideshow-delay 5 photo0.jpg photo1.jpg photo2.jpg photo3.jpg photo4.jpg photo5.jpg
bench_show mpv mpv --fs --image-display-duration=5 --vo=x11 --no-audio --really-quiet --loop-playlist=inf \
  photo0.jpg photo1.jpg photo2.jpg photo3.jpg photo4.jpg photo5.jpg

printf '\nprocessor seconds per minute, %d runs of %d s after a %d s start, 1920x1080 Xvfb\n' "$runs" "$duration" "$start"
printf '%-44s %7s %9s %9s %13s\n' show saver "X server" together "spread"
row() {
  [ -n "${together[$1]:-}" ] || return 0
  printf '%-44s %7s %9s %9s %13s\n' "$2" "${saver[$1]}" "${xserver[$1]}" "${together[$1]}" "${spread[$1]}"
}
row all "ours, effects 1-120"
row all_before "ours before, effects 1-120"
row full "ours, full-screen effects"
row full_before "ours before, full-screen effects"
row none "ours, effects = []"
row feh "feh --fullscreen --slideshow-delay 5"
row mpv "mpv --fs --image-display-duration=5"
ratio() {
  [ -n "${together[$1]:-}" ] && [ -n "${together[$2]:-}" ] || return 0
  awk -v a="${together[$1]}" -v b="${together[$2]}" -v what="$3" 'BEGIN { printf "%-44s %.2fx\n", what, a / b }'
}
echo
ratio all all_before "effects 1-120, after / before (target <= 0.45)"
ratio full full_before "full-screen effects, after / before (<= 0.6)"
ratio all mpv "effects 1-120 / mpv (target < 3)"
ratio all feh "effects 1-120 / feh"
ratio none feh "effects = [] / feh"
ratio none mpv "effects = [] / mpv"

echo
grep -ho 'refresh rate [0-9.]* Hz' "$work/all.log" | sort | uniq -c | awk '{ printf "screen paced at %s %s (%d starts)\n", $4, $5, $1 }'
cat "$work/all.log" "$work/full.log" | sed -n 's/.*effect \([0-9]*\): \([0-9]*\) frames in \([0-9]*\) ms.*/\1 \2 \3/p' | awk '
  { n++; per[n] = $3 / $2; if (min == "" || per[n] < min) min = per[n]; if (per[n] > max) max = per[n] }
  END {
    if (!n) { print "no transition timing logged"; exit }
    for (i = 2; i <= n; i++) { v = per[i]; for (j = i - 1; j > 0 && per[j] > v; j--) per[j + 1] = per[j]; per[j + 1] = v }
    printf "transitions: %d, %.2f ms a frame median (%.2f-%.2f; no shorter than 9 ms a frame)\n", n, per[int((n + 1) / 2)], min, max
  }'
