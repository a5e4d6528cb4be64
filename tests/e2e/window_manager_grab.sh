# SPDX-License-Identifier: GPL-3.0-or-later
# Under a real window manager (openbox), which maps the show's window only
# some time after it is shown, the show holds the keyboard: another program
# that asks for it is refused. A program that holds the keyboard when the
# show starts delays the show's grab, never ends it: with a password set the
# show says so on stderr, and takes the keyboard once it is free.
source "$(dirname "$0")/lib.sh"

setup_show
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
SERVER_PIDS+=($!)
for ((tick = 0; tick < 100; tick++)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "openbox did not start: $(cat openbox.log)"
three_item_manifest grab.toml Grabbed 'seconds = 30'
"$BUILD/lumapack" build grab.toml -o grab.scr >/dev/null
store="$XDG_CONFIG_HOME/lumagrove/user.reg"
mkdir -p "$(dirname "$store")"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"ScreenSaveUsePassword"=dword:00000001\n' >"$store"

# Expects another program's grab to be refused within $1 seconds.
expect_keyboard_held() {
  local tick
  for ((tick = 0; tick < $1 * 10; tick++)); do
    "$BUILD/tests/e2e/grab_keyboard" >grab.log || return 0
    sleep 0.1
  done
  fail "$2: another program still grabs the keyboard: $(cat grab.log)"
}

# The keyboard is free: the show holds it as soon as the window manager has
# mapped its window.
./grab.scr /s 2>show.log &
pid=$!
wait_for_window '^Grabbed$' >/dev/null
expect_keyboard_held 2 "a free keyboard"
grep -q "refused AlreadyGrabbed" grab.log || fail "another program's grab: $(cat grab.log)"
kill -TERM "$pid"
wait_for_exit "$pid" 5
! grep -q "holds the keyboard" show.log || fail "a free keyboard was said to be held: $(cat show.log)"

# Another program holds the keyboard for 3 seconds while the show starts.
"$BUILD/tests/e2e/grab_keyboard" 3 >holder.log &
holder=$!
for ((tick = 0; tick < 50; tick++)); do grep -q grabbed holder.log && break; sleep 0.1; done
grep -q grabbed holder.log || fail "the holder did not get the keyboard: $(cat holder.log)"
./grab.scr /s 2>show.log &
pid=$!
wait_for_window '^Grabbed$' >/dev/null
wait "$holder" || true
expect_keyboard_held 2 "a keyboard freed after 3 s"
kill -TERM "$pid"
wait_for_exit "$pid" 5
grep -q "another program holds the keyboard" show.log || fail "the show did not say the keyboard was held: $(cat show.log)"
echo "PASS"
