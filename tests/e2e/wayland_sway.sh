# Under a real Wayland compositor (sway, headless, with XWayland): swayidle
# with a 2-second timeout starts the show, which fills the output although Qt
# is told to use its Wayland platform; a key (through the compositor) ends it
# with status 0; Esc ends a presentation and other keys do not. Screenshots
# with grim, keys with wtype, the pointer through the compositor's virtual
# pointer (the headless backend has no pointer device): a 3-pixel move leaves
# the show, a 10-pixel move ends it. While the show runs the compositor's
# own idle actions are held off (a locker on a later timeout does not start);
# once a key has ended it, the locker locks. The configuration panel opens
# and, closed with Enter, stores its settings. With a second output the items
# take turns on the two, each filled.
# sway refuses to run as root: as root, the test runs it as a throwaway user
# it makes and removes.
source "$(dirname "$0")/lib.sh"
for tool in sway swayidle swaylock grim wtype Xwayland; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps)"
done

throwaway_user sway
user=$RUN_USER home=$RUN_HOME
mkdir -p -m 700 "$home/runtime"
cd "$home"
for colour in red lime blue; do convert -size 32x24 xc:$colour $colour.png; done
three_item_manifest saver.toml "Sway Saver" $'seconds = 60\neffects = []'
"$BUILD/lumapack" build saver.toml -o saver.scr >/dev/null
three_item_manifest turns.toml "Sway Turns" $'seconds = 2\neffects = []'
"$BUILD/lumapack" build turns.toml -o turns.scr >/dev/null
cp "$BUILD/tests/e2e/virtual_pointer" .
# The show as swayidle starts it, with Qt told to use Wayland as some
# desktops tell every program; its status goes to a file.
cat >show.sh <<'SH'
#!/bin/sh
QT_QPA_PLATFORM=wayland "$1" "$2" >"$3.log" 2>&1
echo $? >"$3.status"
SH
# Started by sway, so that they get its XWayland's DISPLAY (other tests'
# X servers may hold any other number): swayidle, and a note of the DISPLAY.
cat >idle.sh <<'SH'
#!/bin/sh
exec swayidle -w timeout 2 "$HOME/show.sh $HOME/saver.scr /s $HOME/idle" >"$HOME/idle.log" 2>&1
SH
# The show after 2 idle seconds, the locker after 4.
cat >lockidle.sh <<'SH'
#!/bin/sh
exec swayidle -w timeout 2 "$HOME/show.sh $HOME/saver.scr /s $HOME/locked" timeout 4 "swaylock -f -c 0000ff" \
  >"$HOME/lockidle.log" 2>&1
SH
printf '#!/bin/sh\necho "$DISPLAY" >"$HOME/display"\n' >display.sh
chmod +x show.sh idle.sh lockidle.sh display.sh
printf 'xwayland enable\noutput HEADLESS-1 resolution 640x480\ndefault_border none\n' >sway.config
[ "$user" = "$(id -un)" ] || chown -R "$user" "$home"

as_user() {  # runs $1 through sh as the test's user, in the compositor's session
  local env="HOME='$home' XDG_RUNTIME_DIR='$home/runtime' WAYLAND_DISPLAY=wayland-1"
  env="$env SWAYSOCK='$(ls "$home"/runtime/sway-ipc.*.sock 2>/dev/null | head -n 1 || true)'"
  if [ "$user" = "$(id -un)" ]; then sh -c "cd '$home' && $env $1"; else su "$user" -s /bin/sh -c "cd '$home' && $env $1"; fi
}
colour_at() {  # $1 $2: x y of a screenshot taken now
  as_user "grim shot.png" || fail "grim could not take the output"
  pixel shot.png "$1" "$2"
}
wait_for_file() {  # $1: file, $2: seconds
  for ((tick = 0; tick < $2 * 10; tick++)); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

as_user "WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c sway.config >sway.log 2>&1 &"
for ((tick = 0; tick < 100; tick++)); do [ -S "$home/runtime/wayland-1" ] && break; sleep 0.1; done
[ -S "$home/runtime/wayland-1" ] || fail "sway did not start: $(cat sway.log)"
sleep 0.5
[ "$(colour_at 320 240)" != "255,0,0" ] || fail "the output is red before the show"
# The pointer, plugged in for the whole session: each line written to fd 7
# moves it.
mkfifo moves
[ "$user" = "$(id -un)" ] || chown "$user" moves
exec 7<>moves
as_user "./virtual_pointer <moves >pointer_device.log 2>&1 &"
echo "-1000 -1000" >&7  # to the top left corner, then out of the way of the pixels looked at
echo "100 400" >&7

# Idle for 2 seconds: swayidle starts the show, through XWayland.
as_user "swaymsg exec '$home/idle.sh'" >/dev/null
shown=
for ((tick = 0; tick < 100; tick++)); do
  if [ "$(colour_at 320 240)" = "255,0,0" ] && [ "$(pixel shot.png 2 2)" = "255,0,0" ] &&
    [ "$(pixel shot.png 637 477)" = "255,0,0" ]; then
    shown=1
    break
  fi
  sleep 0.1
done
[ -n "$shown" ] || fail "the idle show never filled the output: $(cat idle.log pointer_device.log 2>/dev/null)"
sleep 0.5
as_user "wtype x"
wait_for_file "$home/idle.status" 5 || fail "a key did not end the show: $(cat idle.log)"
[ "$(cat idle.status)" = 0 ] || fail "the show ended with status $(cat idle.status): $(cat idle.log)"
as_user "pkill -x swayidle" || true

# The show holds off the compositor's idle actions: the locker's timeout
# passes while it runs and nothing locks; a key ends the show, then the
# locker locks.
as_user "swaymsg exec '$home/lockidle.sh'" >/dev/null
for ((tick = 0; tick < 100; tick++)); do [ "$(colour_at 320 240)" = "255,0,0" ] && break; sleep 0.1; done
[ "$(pixel shot.png 320 240)" = "255,0,0" ] || fail "the show before the locker did not show: $(cat lockidle.log)"
sleep 4
[ "$(colour_at 320 240)" = "255,0,0" ] && ! pgrep -u "$user" -x swaylock >/dev/null ||
  fail "the locker started while the show ran"
as_user "wtype x"
wait_for_file "$home/locked.status" 5 || fail "a key did not end the show before the locker: $(cat locked.log)"
[ "$(cat locked.status)" = 0 ] || fail "the show before the locker ended with status $(cat locked.status)"
locked=
for ((tick = 0; tick < 50; tick++)); do [ "$(colour_at 320 240)" = "0,0,255" ] && locked=1 && break; sleep 0.1; done
[ -n "$locked" ] || fail "the locker did not lock once the show had ended: $(pixel shot.png 320 240)"
as_user "pkill -x swaylock; pkill -x swayidle" || true

# A presentation: keys other than Esc leave it, Esc ends it.
as_user "swaymsg exec '$home/show.sh $home/saver.scr --presentation $home/presentation'" >/dev/null
for ((tick = 0; tick < 100; tick++)); do [ "$(colour_at 320 240)" = "255,0,0" ] && break; sleep 0.1; done
[ "$(pixel shot.png 320 240)" = "255,0,0" ] || fail "the presentation did not show"
as_user "wtype x"
sleep 1
[ ! -e presentation.status ] || fail "a key other than Esc ended the presentation"
# wtype gives each key a keymap of its own, which XWayland's clients do not
# take up as they do the user's keyboard (a letter ends a show whatever it
# maps to, Esc must be read as Esc): Esc goes in through XWayland's own
# input instead.
as_user "swaymsg exec '$home/display.sh'" >/dev/null
wait_for_file "$home/display" 5 || fail "sway gave no DISPLAY"
# On a busy machine the first press can come before XWayland has given the
# window the keyboard: Esc is pressed again until the presentation ends.
for ((try = 0; try < 5; try++)); do
  as_user "DISPLAY='$(cat "$home/display")' xdotool key Escape"
  wait_for_file "$home/presentation.status" 2 && break
done
[ -s "$home/presentation.status" ] || fail "Esc did not end the presentation"
[ "$(cat presentation.status)" = 0 ] || fail "the presentation ended with status $(cat presentation.status)"

# The pointer: a move of 3 pixels leaves the show, one of 10 ends it.
as_user "swaymsg exec '$home/show.sh $home/saver.scr /s $home/pointer'" >/dev/null
for ((tick = 0; tick < 100; tick++)); do [ "$(colour_at 320 240)" = "255,0,0" ] && break; sleep 0.1; done
[ "$(pixel shot.png 320 240)" = "255,0,0" ] || fail "the show for the pointer did not show"
sleep 1
echo "3 0" >&7
sleep 1
[ ! -e pointer.status ] || fail "a 3-pixel move ended the show: $(cat pointer.log pointer_device.log)"
echo "10 0" >&7
wait_for_file "$home/pointer.status" 5 || fail "a 10-pixel move did not end the show: $(cat pointer.log)"
[ "$(cat pointer.status)" = 0 ] || fail "the show ended with status $(cat pointer.status): $(cat pointer.log)"

# The configuration panel, closed with Enter (through XWayland's own input,
# as Esc above): its sixteen settings are stored.
as_user "swaymsg exec '$home/show.sh $home/saver.scr /c $home/panel'" >/dev/null
for ((tick = 0; tick < 100; tick++)); do
  as_user "swaymsg -t get_tree" | grep -q '"name": "Sway Saver"' && break
  sleep 0.1
done
as_user "swaymsg -t get_tree" | grep -q '"name": "Sway Saver"' || fail "the panel did not open: $(cat panel.log)"
sleep 0.5
for ((try = 0; try < 5; try++)); do
  as_user "DISPLAY='$(cat "$home/display")' xdotool key Return"
  wait_for_file "$home/panel.status" 2 && break
done
[ "$(cat panel.status 2>/dev/null)" = 0 ] || fail "Enter did not close the panel: $(cat panel.log)"
store="$home/.config/lumagrove/user.reg"
[ "$(grep -c '^"[A-Za-z]*"=' "$store" 2>/dev/null)" = 16 ] || fail "the panel stored no settings: $(cat "$store")"

# A second output: the first item shows on the first, the second on the
# second, each output filled to its corners.
as_user "swaymsg create_output" >/dev/null
as_user "swaymsg output HEADLESS-2 resolution 640x480 position 640 0" >/dev/null
as_user "swaymsg exec '$home/show.sh $home/turns.scr /s $home/turns'" >/dev/null
turns=
for ((tick = 0; tick < 80; tick++)); do
  as_user "grim -o HEADLESS-1 one.png" && as_user "grim -o HEADLESS-2 two.png" || fail "grim could not take the outputs"
  if [ "$(pixel one.png 320 240)" = "255,0,0" ] && [ "$(pixel one.png 2 2)" = "255,0,0" ] &&
    [ "$(pixel two.png 320 240)" = "0,255,0" ] && [ "$(pixel two.png 2 2)" = "0,255,0" ] &&
    [ "$(pixel two.png 637 477)" = "0,255,0" ]; then
    turns=1
    break
  fi
  sleep 0.1
done
[ -n "$turns" ] || fail "the items did not take turns on the two outputs: first $(pixel one.png 320 240), second" \
  "$(pixel two.png 320 240) $(pixel two.png 2 2) $(pixel two.png 637 477): $(cat turns.log)"
as_user "wtype x"
wait_for_file "$home/turns.status" 5 || fail "a key did not end the two-output show: $(cat turns.log)"
[ "$(cat turns.status)" = 0 ] || fail "the two-output show ended with status $(cat turns.status): $(cat turns.log)"
echo "PASS"
