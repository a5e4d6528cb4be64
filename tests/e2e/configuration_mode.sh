# Configuration mode: a dialog titled with the package's title; closing it
# in any way writes all sixteen settings.
source "$(dirname "$0")/lib.sh"

make_package "$WORK/End To End.scr" $'[defaults]\nseconds = 17\neffects = [3, 1]'
start_xvfb 1024x768x24
export XDG_CONFIG_HOME="$WORK/config"
store="$WORK/config/lumagrove/user.reg"

close_with() {  # $1: key that closes; the rest: arguments
  local key=$1
  shift
  rm -f "$store"
  "$WORK/End To End.scr" "$@" &
  local pid=$!
  local window
  window=$(wait_for_window '^End To End$')
  xdotool windowfocus --sync "$window" key "$key"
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
echo "PASS"
