# SPDX-License-Identifier: GPL-3.0-or-later
# A screen saver from a folder of a user's, in one command: the folder's
# pictures show in natural name order (2 before 10), fitted to the screen;
# a text file beside them is named as skipped and the build goes on.
source "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/My Photos"
convert -size 64x48 xc:red "$WORK/My Photos/photo 2.png"
convert -size 64x48 xc:blue "$WORK/My Photos/photo 10.jpg"
echo "not a picture" >"$WORK/My Photos/readme.txt"
"$BUILD/lumapack" build --from "$WORK/My Photos" -o "$WORK/Photos.scr" 2>"$WORK/build.log" >/dev/null ||
  fail "the build failed: $(cat "$WORK/build.log")"
grep -q "skipped readme.txt" "$WORK/build.log" || fail "the text file was not named as skipped: $(cat "$WORK/build.log")"

start_xvfb 640x480x24
export XDG_CONFIG_HOME="$WORK/config"
"$WORK/Photos.scr" /s &
pid=$!
wait_for_window '^My Photos$' >/dev/null
sleep 1
import -window root "$WORK/first.png"
# Fitted: a 64 x 48 picture fills the 640 x 480 screen, edge to edge.
for point in "320 240" "5 5" "634 474"; do expect_pixel "$WORK/first.png" $point "255,0,0"; done
xdotool key x
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
echo "PASS"
