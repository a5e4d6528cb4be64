# SPDX-License-Identifier: GPL-3.0-or-later
# On a scaled screen the show draws at device pixels: a picture of one-pixel
# checks shown unchanged on a 3840 x 2160 screen at scale 2 arrives check for
# check, 64 device pixels wide, not doubled or blurred. The configuration
# panel and the exit banner follow the desktop's scale.
source "$(dirname "$0")/lib.sh"

start_xvfb 3840x2160x24
export XDG_CONFIG_HOME="$WORK/config" TMPDIR="$WORK/tmp" QT_SCALE_FACTOR=2
mkdir -p "$TMPDIR"
cd "$WORK"
convert -size 64x64 pattern:gray50 -type TrueColor checks.png
cat >checks.toml <<'TOML'
title = "Checks"
[defaults]
stretch = 2
seconds = 60
[background]
color = "#336699"
color2 = "#336699"
[[items]]
file = "checks.png"
TOML
"$BUILD/lumapack" build checks.toml -o checks.scr >/dev/null
./checks.scr /s &
pid=$!
wait_for_window '^Checks$' >/dev/null
sleep 1
# The picture's 64 x 64 device pixels, centred at (1888, 1048).
import -window root -crop 66x66+1887+1047 +repage shot.png 2>/dev/null
kill -TERM "$pid"
wait_for_exit "$pid" 5
[ "$(pixel shot.png 0 0)" = "51,102,153" ] || fail "the background is not just outside: $(pixel shot.png 0 0)"
[ "$(pixel shot.png 65 65)" = "51,102,153" ] || fail "the picture is larger than 64 device pixels: $(pixel shot.png 65 65)"
for point in "1 1" "2 1" "1 2" "2 2" "33 33" "34 33" "64 64" "63 64"; do
  set -- $point
  want=$(( ($1 + $2) % 2 ))
  got=$(pixel shot.png "$1" "$2")
  first=$(pixel shot.png 1 1)
  if [ $want = 0 ]; then [ "$got" = "$first" ] || fail "check ($1, $2) is $got, not $first"; fi
  if [ $want = 1 ]; then [ "$got" != "$first" ] || fail "check ($1, $2) is $got like its neighbour: doubled"; fi
  case "$got" in 0,0,0 | 255,255,255) ;; *) fail "check ($1, $2) is blurred: $got" ;; esac
done

# An X11 desktop gives its scale as Xft.dpi: at 192 dots an inch the panel
# and the banner are twice the size they have at 96.
unset QT_SCALE_FACTOR
convert -size 200x100 xc:teal offer.png
printf 'title = "Scaled"\nexit_banner = "offer.png"\n[[items]]\nfile = "checks.png"\n' >scaled.toml
"$BUILD/lumapack" build scaled.toml -o scaled.scr >/dev/null
window_size() { xdotool getwindowgeometry "$1" | awk '/Geometry/ { print $2 }'; }
sizes_at() {  # $1: dots an inch; prints the panel's size and the banner's
  local panel banner
  echo "Xft.dpi: $1" | xrdb -merge
  ./scaled.scr /c &
  pid=$!
  panel=$(window_size "$(wait_for_window '^Scaled$')")
  kill -TERM "$pid"
  wait_for_exit "$pid" 5
  ./scaled.scr /s &
  pid=$!
  wait_for_window '^Scaled$' >/dev/null
  sleep 0.5
  xdotool key x
  banner=$(window_size "$(wait_for_window '^Exit Banner$')")
  kill -TERM "$pid"
  wait_for_exit "$pid" 5
  echo "$panel $banner"
}
set -- $(sizes_at 96)
[ "$2" = 200x100 ] || fail "the banner is $2 at scale 1, not the picture's 200x100"
panel=$1
set -- $(sizes_at 192)
[ "$2" = 400x200 ] || fail "the banner is $2 at scale 2, not 400x200"
[ "$1" = "$((${panel%x*} * 2))x$((${panel#*x} * 2))" ] || fail "the panel is $1 at scale 2 and $panel at scale 1"
echo "PASS"
