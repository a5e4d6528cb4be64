# SPDX-License-Identifier: GPL-3.0-or-later
# The exit conditions with real input: pointer motion of 5 and 6 pixels,
# Esc against other keys, another window taking the focus, a key during a
# running transition, and the
# presentation mode's click, Pause, Play and Esc. After every exit the
# private temporary folder is gone.
source "$(dirname "$0")/lib.sh"

setup_show

build() {  # $1: output, $2: extra lines for [defaults]; three full-screen items
  three_item_manifest exit.toml "Exit Test" "$2"
  "$BUILD/lumapack" build exit.toml -o "$1" >/dev/null
}

start_saver() {  # $1: program; sets PID once its window is up
  "$1" /s &
  PID=$!
  wait_for_window '^Exit Test$' >/dev/null
  sleep 0.5
}

expect_running() { sleep 0.7; kill -0 "$PID" 2>/dev/null || fail "$1"; }

expect_ended() {
  wait_for_exit "$PID" 5
  [ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
  no_window_named '^Exit Test$'
}

middle() { import -window root -crop 1x1+320+240 shot.png 2>/dev/null; pixel shot.png 0 0; }

# Pointer motion: 5 pixels on both axes keeps the show, 6 on one ends it.
build move.scr $'seconds = 60\nexit_mouse_move = true\nexit_mouse_button = false\nexit_keyboard = false\nexit_esc = false'
# The pointer rests in the middle of the new screen, where the show records it.
start_saver ./move.scr
[ "$(xdotool getmouselocation | cut -d' ' -f1-2)" = "x:320 y:240" ] || fail "the pointer is not in the middle"
xdotool mousemove 325 245
expect_running "a motion of 5 pixels ended the show"
xdotool mousemove 326 240
expect_ended

# Esc with the keyboard condition off: another key does not end it, Esc does.
build esc.scr $'seconds = 60\nexit_mouse_move = false\nexit_mouse_button = false\nexit_keyboard = false\nexit_esc = true'
start_saver ./esc.scr
xdotool key a
xdotool mousemove 300 300 click 1
expect_running "another key or a click ended the show"
xdotool key Escape
expect_ended

# Another window taking the focus ends the show when mouse buttons end it.
build focus.scr $'seconds = 60\nexit_mouse_move = false\nexit_mouse_button = true\nexit_keyboard = false\nexit_esc = false'
"$BUILD/tests/e2e/host_window" >other.id &
other=$!
wait_for_window '^Preview Host$' >/dev/null
start_saver ./focus.scr
expect_running "the show ended before another window took the focus"
xdotool windowfocus "$(cat other.id)"
expect_ended
kill "$other"

# A key during a running transition ends the show once the transition
# stopped, without the transition's final repaint of the whole new picture.
build slow.scr $'seconds = 1\neffect_speed = 1\neffects = [5]'
start_saver ./slow.scr
watch_pixels 8 4,240 635,240
for _ in $(seq 30); do [ "$(middle)" = "255,0,0" ] || break; sleep 0.1; done
sleep 1.2   # the slide to the second item (640 steps, about 6 s) is under way now
tail -n 1 watch.log | grep -q ' 0,255,0 255,0,0$' || fail "no slide under way before the key: $(tail -n 3 watch.log)"
key_at=$(watch_time)
xdotool key x
expect_ended
kill "$WATCH_PID" 2>/dev/null || true
wait "$WATCH_PID" 2>/dev/null || true
awk -v key="$key_at" '$1 >= key && $2 == "0,255,0" && $3 == "0,255,0" { found = 1 } END { exit found }' watch.log \
  || fail "the stopped transition still showed the whole new picture: $(cat watch.log)"

# Presentation mode: a left click outside the panel shows the next item;
# Pause holds the show, Play goes on at once; only Esc ends it.
build Present.exe $'seconds = 60\neffects = []'
start_saver ./Present.exe
[ "$(middle)" = "255,0,0" ] || fail "the presentation did not start with the first item"
xdotool mousemove 100 100 click 1
sleep 0.7
[ "$(middle)" = "0,255,0" ] || fail "a click did not show the next item: $(middle)"
# Moving shows the panel, bottom centre: Pause is its second button.
xdotool mousemove 300 300 sleep 0.3 mousemove 320 400 sleep 0.5
panel_y=$((480 - 41 - 20 + 20))
panel_x=$(((640 - 193) / 2))
xdotool mousemove $((panel_x + 4 + 18 + 36)) $panel_y click 1   # Pause
xdotool key a
expect_running "a key ended the presentation"
xdotool mousemove $((panel_x + 4 + 18)) $panel_y click 1          # Play: the next item at once
sleep 0.7
[ "$(middle)" = "0,0,255" ] || fail "Play did not show the next item: $(middle)"
xdotool key Escape
expect_ended
echo "PASS"
