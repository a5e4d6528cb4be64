# SPDX-License-Identifier: GPL-3.0-or-later
# In a Wayland session whose compositor does not answer, the show runs
# through XWayland, where every exit condition holds, even when Qt is told to
# use its Wayland platform (some desktops set QT_QPA_PLATFORM=wayland for
# every program): a pointer movement ends it. Without an X server either, the
# show and the preview say so and end with status 1. (The native Wayland show
# is tested under sway: wayland_sway.sh.)
source "$(dirname "$0")/lib.sh"

setup_show
three_item_manifest wayland.toml "Wayland Test" $'seconds = 60\nexit_mouse_move = true\nexit_keyboard = false'
"$BUILD/lumapack" build wayland.toml -o wayland.scr >/dev/null

# The compositor's socket is never reached: the X server here stands in for
# its XWayland.
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-lumagrove-test ./wayland.scr /s 2>wayland.log &
pid=$!
wait_for_window '^Wayland Test$' >/dev/null
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the show did not stay: $(cat wayland.log)"
xdotool mousemove 330 240
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS: $(cat wayland.log)"

# Neither answers: the show and the preview (which lives in another
# program's X11 window) show nothing, and the reason is given.
for case in "/s|no display to show on: no Wayland compositor answers on wayland-lumagrove-test" \
  "/p 12345|no X server to show on.*XWayland"; do
  mode=${case%%|*} reason=${case#*|}
  status=0
  # shellcheck disable=SC2086  # the mode's words are separate arguments
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-lumagrove-test ./wayland.scr $mode 2>alone.log ||
    status=$?
  [ "$status" = 1 ] || fail "$mode without a display ended with status $status"
  grep -q "$reason" alone.log || fail "$mode: no reason given: $(cat alone.log)"
done
echo "PASS"
