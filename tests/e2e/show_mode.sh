# SPDX-License-Identifier: GPL-3.0-or-later
# Show mode: a full-screen window on the primary screen showing the first
# item over the package's background, with the logo; any key or mouse press
# ends it. The built saver reads the package
# appended to itself; the bare engine reads one given with --package.
source "$(dirname "$0")/lib.sh"

make_package "$WORK/End To End.scr" $'[defaults]\nstretch = 2\n[background]\ncolor = "#336699"\ncolor2 = "#336699"'
start_xvfb 640x480x24
export XDG_CONFIG_HOME="$WORK/config"

run_show() {  # $1: how to end it (key or click); the rest: the command
  local ending=$1
  shift
  "$@" &
  local pid=$!
  local window
  window=$(wait_for_window '^End To End$')
  sleep 0.5
  import -window root "$WORK/shot.png"
  for point in "639 0" "320 100" "639 479" "0 479"; do expect_pixel "$WORK/shot.png" $point "51,102,153"; done
  expect_pixel "$WORK/shot.png" 2 2 "255,255,0"  # the logo, top left
  [ "$(pixel "$WORK/shot.png" 320 240)" != "51,102,153" ] || fail "the picture is not in the middle"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] && [ "$X" = 0 ] && [ "$Y" = 0 ] \
    || fail "window is ${WIDTH}x${HEIGHT}+${X}+${Y}, not the whole screen"
  case "$ending" in
    key) xdotool key x ;;
    click) xdotool mousemove 100 100 click 1 ;;
  esac
  wait_for_exit "$pid" 5
  [ "$EXIT_STATUS" = 0 ] || fail "show ended with status $EXIT_STATUS"
  no_window_named '^End To End$'
}

run_show key "$WORK/End To End.scr" /s
run_show click "$WORK/End To End.scr" -S
run_show key "$BUILD/lumasaver" --package "$WORK/End To End.scr" /s
echo "PASS"
