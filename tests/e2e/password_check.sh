# SPDX-License-Identifier: GPL-3.0-or-later
# The password before the show ends, when the user's desktop settings ask for
# it: the input that ends the show brings up the password dialog over the
# suspended show; a wrong password lets the show go on, the right one ends
# it. PAM is the real library with libpam_wrapper preloaded, so that the
# service "lumasaver" the show asks is a test one (pam_matrix with a
# password file) instead of the machine's; the program itself is unchanged.
source "$(dirname "$0")/lib.sh"
wrapper=$(ls /usr/lib/*/libpam_wrapper.so 2>/dev/null | head -n 1)
matrix=$(ls /usr/lib/*/pam_wrapper/pam_matrix.so 2>/dev/null | head -n 1)
[ -n "$wrapper" ] && [ -n "$matrix" ] || fail "libpam-wrapper is not installed (scripts/install-deps)"

setup_show
three_item_manifest locked.toml Locked 'seconds = 1'
"$BUILD/lumapack" build locked.toml -o locked.scr >/dev/null
mkdir pam
printf '%s:%s:lumasaver\n' "$(id -un)" 'open sesame' >pam/passdb
printf 'auth required %s passdb=%s\naccount required %s passdb=%s\n' "$matrix" "$WORK/pam/passdb" "$matrix" \
  "$WORK/pam/passdb" >pam/lumasaver
export PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR="$WORK/pam"

store="$XDG_CONFIG_HOME/lumagrove/user.reg"
mkdir -p "$(dirname "$store")"
asks() {  # $1: dword of ScreenSaveUsePassword
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"ScreenSaveUsePassword"=dword:%08x\n' "$1" >"$store"
}

# Asked for: a wrong password, then the right one.
asks 1
LD_PRELOAD="$wrapper" ./locked.scr /s >out.log 2>&1 &
pid=$!
wait_for_window '^Locked$' >/dev/null
xdotool mousemove 100 100 sleep 0.3 mousemove 300 300
for ((tick = 0; tick < 50; tick++)); do
  [ -n "$(xdotool search --name '^Locked$' 2>/dev/null | sed -n 2p)" ] && break
  sleep 0.1
done
[ -n "$(xdotool search --name '^Locked$' | sed -n 2p)" ] || fail "no password dialog came up"
sleep 0.5
xdotool type --delay 20 'wrong guess'
xdotool key Return
sleep 3  # PAM makes a failed try wait
kill -0 "$pid" 2>/dev/null || fail "a wrong password ended the show"
[ -z "$(xdotool search --onlyvisible --name '^Locked$' | sed -n 2p)" ] || fail "the dialog stayed after the wrong password"
watch_pixels 3 20,20
wait "$WATCH_PID"
[ "$(wc -l <watch.log)" -ge 2 ] || fail "the show did not go on after the wrong password: $(cat watch.log)"
xdotool mousemove 120 120 sleep 0.3 mousemove 320 320
for ((tick = 0; tick < 50; tick++)); do
  [ -n "$(xdotool search --name '^Locked$' 2>/dev/null | sed -n 2p)" ] && break
  sleep 0.1
done
sleep 0.5
xdotool type --delay 20 'open sesame'
xdotool key Return
wait_for_exit "$pid" 10
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
grep -q "sesame\|guess" out.log && fail "the password was printed"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"

# The dialog, a second window of the show's, comes up within 5 s; returns 1 when not.
dialog_shows() {
  local tick
  for ((tick = 0; tick < 50; tick++)); do
    [ -n "$(xdotool search --onlyvisible --name '^Locked$' 2>/dev/null | sed -n 2p)" ] && return 0
    sleep 0.1
  done
  return 1
}

# Refused while a transition was being drawn (a crossfade of some 6 s): the
# show goes on as before and asks again only on new input.
three_item_manifest fading.toml Locked 'seconds = 1
effects = [115]
effect_speed = 1'
"$BUILD/lumapack" build fading.toml -o fading.scr >/dev/null
LD_PRELOAD="$wrapper" ./fading.scr /s >out.log 2>&1 &
pid=$!
wait_for_window '^Locked$' >/dev/null
sleep 2  # the first item's second, then into the crossfade
xdotool mousemove 100 100 sleep 0.3 mousemove 300 300
dialog_shows || fail "no password dialog came up after the transition"
sleep 0.5
xdotool type --delay 20 'wrong guess'
xdotool key Return
sleep 3  # PAM makes a failed try wait
[ -z "$(xdotool search --onlyvisible --name '^Locked$' | sed -n 2p)" ] || fail "the dialog came back by itself"
watch_pixels 4 20,20
wait "$WATCH_PID"
[ "$(wc -l <watch.log)" -ge 3 ] || fail "the show stood still after the refused password: $(cat watch.log)"
[ -z "$(xdotool search --onlyvisible --name '^Locked$' | sed -n 2p)" ] || fail "the dialog came back by itself"
kill -TERM "$pid"
wait_for_exit "$pid" 10
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"

# Damage elsewhere in the settings file does not switch the question off.
asks 1
printf '[HKEY_CURRENT_USER\\Software\\Lumagrove\\Another]\n"Seconds"=dword:not-a-number\n' >>"$store"
LD_PRELOAD="$wrapper" ./locked.scr /s 2>damaged.log &
pid=$!
wait_for_window '^Locked$' >/dev/null
xdotool mousemove 100 100 sleep 0.3 mousemove 300 300
dialog_shows || fail "with damage elsewhere in the settings file the password was not asked for"
kill -0 "$pid" 2>/dev/null || fail "with damage elsewhere in the settings file the show ended at once"
kill -TERM "$pid"
wait_for_exit "$pid" 10

# A presentation started with /s asks when Esc ends it.
asks 1
cp locked.scr presenting.exe
LD_PRELOAD="$wrapper" ./presenting.exe /s &
pid=$!
wait_for_window '^Locked$' >/dev/null
xdotool key Escape
dialog_shows || fail "Esc ended a presentation started with /s without asking"
kill -TERM "$pid"
wait_for_exit "$pid" 10

# Not asked for (0): the pointer ends the show at once, no dialog.
asks 0
LD_PRELOAD="$wrapper" ./locked.scr /s &
pid=$!
wait_for_window '^Locked$' >/dev/null
xdotool mousemove 100 100 sleep 0.3 mousemove 300 300
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
echo "PASS"
