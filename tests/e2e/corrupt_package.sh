# SPDX-License-Identifier: GPL-3.0-or-later
# A program file whose package is damaged: the fixed message, a non-zero
# status and no window left, with and without a display. The bare engine,
# which holds no package at all, says so and how to make a screen saver.
source "$(dirname "$0")/lib.sh"

# A package's trailer (its mark behind a directory) whose sizes are all -1.
{
  head -c 5000 /dev/urandom
  head -c 220 /dev/zero | tr '\0' '\377'
  printf DEZEriroze
} >"$WORK/corrupt.scr"

# No display: the message goes to stderr and the program ends.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$BUILD/lumasaver" --package "$WORK/corrupt.scr" \
  2>"$WORK/stderr" || status=$?
[ "$status" -ne 0 ] || fail "a corrupt package ended with status 0"
grep -q "^Screen Saver: The screen saver can not run because of one of the following reasons:" "$WORK/stderr" \
  || fail "no message on stderr: $(cat "$WORK/stderr")"
grep -q "^\* The file is corrupted$" "$WORK/stderr" || fail "message incomplete: $(cat "$WORK/stderr")"

# The bare engine carries no package of its own.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$BUILD/lumasaver" 2>"$WORK/stderr" || status=$?
[ "$status" = 1 ] || fail "the bare engine ended with status $status"
grep -q "lumasaver holds no screen saver" "$WORK/stderr" || fail "the bare engine said: $(cat "$WORK/stderr")"
grep -q "lumapack build --from FOLDER" "$WORK/stderr" || fail "the bare engine did not say how: $(cat "$WORK/stderr")"

# A message box with the error icon (a red disc at its left) and lines of
# dark text beside it.
expect_message_box() {
  local red text
  red=$(convert "$1" -crop 60x80+0+0 +repage -fx 'r>0.7 && g<0.3 && b<0.3' -format '%[fx:round(mean*w*h)]' info:)
  text=$(convert "$1" -crop +60+0 +repage -fx 'r<0.3 && g<0.3 && b<0.3' -format '%[fx:round(mean*w*h)]' info:)
  [ "$red" -gt 200 ] || fail "the message box shows no error icon ($red red pixels)"
  [ "$text" -gt 800 ] || fail "the message box shows no message ($text dark pixels)"
}

# With a display: a message box titled "Screen Saver"; Enter closes it and the
# program ends with a non-zero status.
start_xvfb
"$BUILD/lumasaver" --package "$WORK/corrupt.scr" 2>"$WORK/stderr" &
pid=$!
window=$(wait_for_window '^Screen Saver$')
import -window "$window" "$WORK/box.png"
expect_message_box "$WORK/box.png"
xdotool windowfocus --sync "$window" key Return
wait_for_exit "$pid"
[ "$EXIT_STATUS" -ne 0 ] || fail "status 0 after the message box"
no_window_named '^Screen Saver$'

# The same in configuration mode.
"$BUILD/lumasaver" --package "$WORK/corrupt.scr" /c 2>/dev/null &
pid=$!
window=$(wait_for_window '^Screen Saver$')
xdotool windowfocus --sync "$window" key Return
wait_for_exit "$pid"
[ "$EXIT_STATUS" -ne 0 ] || fail "status 0 after the message box in configuration mode"
no_window_named '^Screen Saver$'

# Password mode needs no package and no display.
out=$(env -u DISPLAY "$BUILD/lumasaver" /a)
echo "$out" | grep -q "no password of its own" || fail "password mode said: $out"
echo "PASS"
