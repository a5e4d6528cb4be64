# SPDX-License-Identifier: GPL-3.0-or-later
# Configuration mode: a dialog titled with the package's title; closing it
# in any way (Esc, Enter, the Close button, the window frame's close box)
# writes all sixteen settings.
source "$(dirname "$0")/lib.sh"

make_package "$WORK/End To End.scr" $'[defaults]\nseconds = 17\neffects = [3, 1]'
start_xvfb 1024x768x24
export XDG_CONFIG_HOME="$WORK/config"
store="$WORK/config/lumagrove/user.reg"

close_with() {  # $1: Escape, Return, button or frame; the rest: arguments
  local how=$1
  shift
  rm -f "$store"
  "$WORK/End To End.scr" "$@" &
  local pid=$!
  local window
  window=$(wait_for_window '^End To End$')
  case $how in
    button)  # Close: 418, 263, 83 x 25 in the design's 513 x 297 without a banner
      sleep 0.3
      eval "$(xdotool getwindowgeometry --shell "$window")"
      xdotool mousemove "$(awk -v x="$X" -v w="$WIDTH" 'BEGIN { printf "%d", x + (418 + 41) * w / 513 }')" \
        "$(awk -v y="$Y" -v h="$HEIGHT" 'BEGIN { printf "%d", y + (263 + 12) * h / 297 }')" click 1
      ;;
    frame) "$BUILD/tests/e2e/close_window" "$window" ;;
    *) xdotool windowfocus --sync "$window" key "$how" ;;
  esac
  wait_for_exit "$pid" 5
  [ "$EXIT_STATUS" = 0 ] || fail "configuration ended with status $EXIT_STATUS"
  [ -f "$store" ] || fail "no settings were written"
  grep -q '^\[HKEY_CURRENT_USER\\Software\\Lumagrove\\End To End\]$' "$store" || fail "no key for the title"
  local count
  count=$(grep -c '^"[A-Za-z]*"=' "$store")
  [ "$count" = 16 ] || fail "$count values written, not 16"
  grep -q '^"Seconds"=dword:00000011$' "$store" || fail "Seconds not written: $(cat "$store")"
  grep -q '^"Effect"=hex(1):01,00,03,00,00,00$' "$store" || fail "Effect not written: $(cat "$store")"
  no_window_named '^End To End$'
}

close_with Escape /c
close_with Return -c:1234
close_with Escape      # no switch at all
close_with button /c
close_with frame /c
echo "PASS"
