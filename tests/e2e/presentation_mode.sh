# SPDX-License-Identifier: GPL-3.0-or-later
# A program file whose name ends in .exe, or --presentation, runs the show as
# a presentation: only Esc ends it, and a package that forbids it ends at once.
source "$(dirname "$0")/lib.sh"

start_xvfb 640x480x24
export XDG_CONFIG_HOME="$WORK/config"

make_package "$WORK/Forbidden.EXE" 'standalone_allowed = false'
make_package "$WORK/Forbidden.scr" 'standalone_allowed = false'
for forbidden in "$WORK/Forbidden.EXE /c" "$WORK/Forbidden.scr --presentation"; do
  start=$(date +%s)
  status=0
  $forbidden 2>"$WORK/stderr" || status=$?
  [ "$status" = 0 ] || fail "a forbidden presentation ($forbidden) ended with status $status"
  [ ! -s "$WORK/stderr" ] || fail "a forbidden presentation said: $(cat "$WORK/stderr")"
  [ $(( $(date +%s) - start )) -le 5 ] || fail "a forbidden presentation did not end at once"
  no_window_named '^End To End$'
done

make_package "$WORK/Allowed.exe" 'standalone_allowed = true'
make_package "$WORK/Allowed.scr" 'standalone_allowed = true'
for allowed in "$WORK/Allowed.exe /c" "$WORK/Allowed.scr --presentation"; do
  $allowed &
  pid=$!
  window=$(wait_for_window '^End To End$')
  xdotool key x
  xdotool mousemove 10 10 click 1
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "a key or a click ended the presentation ($allowed)"
  xdotool key Escape
  wait_for_exit "$pid" 5
  [ "$EXIT_STATUS" = 0 ] || fail "presentation ended with status $EXIT_STATUS"
done
echo "PASS"
