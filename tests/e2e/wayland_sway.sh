# SPDX-License-Identifier: GPL-3.0-or-later
# Under a real Wayland compositor (sway, headless, with XWayland), the show
# as a native Wayland client: swayidle with a 2-second timeout starts it, it
# fills the output, and a key (through the compositor) ends it with status 0;
# Esc ends a presentation and other keys do not. Screenshots with grim; keys
# and the pointer through a virtual keyboard and pointer that stay plugged in
# (the headless backend has no input devices): a 3-pixel move leaves the
# show, a 10-pixel move ends it, natively and through XWayland. While the show runs
# the compositor's own idle actions are held off (a locker on a later timeout
# does not start); once a key has ended it, the locker locks. The
# configuration panel opens and, closed with Enter, stores its settings. A
# video plays. With a second output the items take turns on the two, each
# filled.
# sway refuses to run as root: as root, the test runs it as a throwaway user
# it makes and removes.
source "$(dirname "$0")/lib.sh"
for tool in sway swayidle swaylock grim Xwayland; do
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
ffmpeg -v error -f lavfi -i color=c=0xffff00:size=160x120:rate=25 -t 4 -pix_fmt yuv420p clip.webm
printf 'title = "Sway Clip"\n[defaults]\nstretch = 1\n[[items]]\nfile = "clip.webm"\n' >clip.toml
"$BUILD/lumapack" build clip.toml -o clip.scr >/dev/null
# A show with an exit banner (teal), asking for the password before it ends
# (PAM through libpam_wrapper, its service a test one; see password_check.sh).
convert -size 200x150 xc:'#1E8C8C' offer.png
three_item_manifest locked.toml "Sway Locked" $'seconds = 60\neffects = []'
sed -i '1i exit_banner = "offer.png"' locked.toml
"$BUILD/lumapack" build locked.toml -o locked.scr >/dev/null
wrapper=$(ls /usr/lib/*/libpam_wrapper.so 2>/dev/null | head -n 1)
matrix=$(ls /usr/lib/*/pam_wrapper/pam_matrix.so 2>/dev/null | head -n 1)
[ -n "$wrapper" ] && [ -n "$matrix" ] || fail "libpam-wrapper is not installed (scripts/install-deps)"
mkdir -p pam locked-config/lumagrove
printf '%s:%s:lumasaver\n' "$user" 'open sesame' >pam/passdb
printf 'auth required %s passdb=%s\naccount required %s passdb=%s\n' "$matrix" "$home/pam/passdb" "$matrix" \
  "$home/pam/passdb" >pam/lumasaver
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"ScreenSaveUsePassword"=dword:00000001\n' \
  >locked-config/lumagrove/user.reg
cat >locked.sh <<SH
#!/bin/sh
LD_PRELOAD="$wrapper" PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR="$home/pam" XDG_CONFIG_HOME="$home/locked-config" \\
  exec "$home/show.sh" "$home/locked.scr" /s "$home/password"
SH
# A Flash movie and the desktop as the first background: neither can be
# had on Wayland; the show says so and goes on.
"$BUILD/tests/e2e/make_swf" movie.swf 200 100 10 ff8000 5 800080 stop zlib
printf 'title = "Sway Notes"\n[defaults]\ndesktop_start = true\n[[items]]\nfile = "red.png"\n[[items]]\nfile = "movie.swf"\n' \
  >notes.toml
"$BUILD/lumapack" build notes.toml -o notes.scr >/dev/null
cp "$BUILD/tests/e2e/virtual_input" .
# The show as swayidle starts it, Qt's platform left to the engine unless $4
# names one; its status goes to a file.
cat >show.sh <<'SH'
#!/bin/sh
if [ -n "$4" ]; then export QT_QPA_PLATFORM="$4"; fi
"$1" "$2" >"$3.log" 2>&1
echo $? >"$3.status"
SH
# Started by sway, so that they get its XWayland's DISPLAY (other tests'
# X servers may hold any other number): swayidle, and a note of the DISPLAY.
cat >idle.sh <<'SH'
#!/bin/sh
exec swayidle -w timeout 2 "$HOME/show.sh $HOME/saver.scr /s $HOME/idle" >"$HOME/idle.log" 2>&1
SH
# The show after 2 idle seconds, the locker after 4; the show without
# XWayland, so that only the Wayland window can hold the idle actions off.
cat >lockidle.sh <<'SH'
#!/bin/sh
exec swayidle -w timeout 2 "env -u DISPLAY $HOME/show.sh $HOME/saver.scr /s $HOME/locked" \
  timeout 4 "swaylock -f -c 0000ff" \
  >"$HOME/lockidle.log" 2>&1
SH
chmod +x show.sh idle.sh lockidle.sh locked.sh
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
shells_of() {  # $1: window title; the shells its windows use (xdg_shell: natively)
  as_user "swaymsg -t get_tree" | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == sys.argv[1] and node.get("shell"): print(node["shell"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []): walk(child)
walk(json.load(sys.stdin))' "$1"
}
near_yellow() {  # $1: "R,G,B"; whether it is near 255,255,0
  local r g b
  IFS=, read -r r g b <<<"$1"
  [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -lt 60 ]
}
type_keys() {  # Linux key codes, pressed one after the other
  local code
  for code in "$@"; do echo "key $code" >&7; done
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
# The pointer and the keyboard, plugged in for the whole session: each line
# written to fd 7 moves the pointer ("DX DY") or presses a key ("key CODE").
mkfifo moves
[ "$user" = "$(id -un)" ] || chown "$user" moves
exec 7<>moves
as_user "./virtual_input <moves >input_device.log 2>&1 &"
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
[ -n "$shown" ] || fail "the idle show never filled the output: $(cat idle.log input_device.log 2>/dev/null)"
[ "$(shells_of "Sway Saver")" = xdg_shell ] || fail "the show is not a Wayland client of its own: $(shells_of "Sway Saver")"
sleep 0.5
echo "key 45" >&7
wait_for_file "$home/idle.status" 5 || fail "a key did not end the show: $(cat idle.log)"
[ "$(cat idle.status)" = 0 ] || fail "the show ended with status $(cat idle.status): $(cat idle.log)"
[ ! -s idle.log ] || fail "the show wrote on stderr: $(cat idle.log)"
as_user "pkill -x swayidle" || true

# The show holds off the compositor's idle actions: an idle daemon that
# comes while it runs never sees the session idle. The locker set-up as
# README gives it (swayidle -w: the locker waits for the show to end) locks
# once a key has ended the show.
as_user "swaymsg exec '$home/lockidle.sh'" >/dev/null
for ((tick = 0; tick < 100; tick++)); do [ "$(colour_at 320 240)" = "255,0,0" ] && break; sleep 0.1; done
[ "$(pixel shot.png 320 240)" = "255,0,0" ] || fail "the show before the locker did not show: $(cat lockidle.log)"
as_user "swaymsg exec 'swayidle timeout 1 \"touch $home/went-idle\"'" >/dev/null
sleep 4
[ ! -e went-idle ] || fail "the session went idle while the show ran"
[ "$(colour_at 320 240)" = "255,0,0" ] && ! pgrep -u "$user" -x swaylock >/dev/null ||
  fail "the locker started while the show ran"
echo "key 45" >&7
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
echo "key 45" >&7
sleep 1
[ ! -e presentation.status ] || fail "a key other than Esc ended the presentation"
echo "key 1" >&7
wait_for_file "$home/presentation.status" 5 || fail "Esc did not end the presentation: $(cat presentation.log)"
[ "$(cat presentation.status)" = 0 ] || fail "the presentation ended with status $(cat presentation.status)"

# The pointer: a move of 3 pixels leaves the show, one of 10 ends it,
# natively and through XWayland (whose clients learn the pointer's place
# only once it moves over them).
for platform in wayland xcb; do
  as_user "swaymsg exec '$home/show.sh $home/saver.scr /s $home/pointer-$platform $platform'" >/dev/null
  for ((tick = 0; tick < 100; tick++)); do [ "$(colour_at 320 240)" = "255,0,0" ] && break; sleep 0.1; done
  [ "$(pixel shot.png 320 240)" = "255,0,0" ] || fail "the show for the pointer ($platform) did not show"
  sleep 1
  echo "3 0" >&7
  sleep 1
  [ ! -e pointer-$platform.status ] ||
    fail "a 3-pixel move ended the show ($platform): $(cat pointer-$platform.log input_device.log)"
  echo "10 0" >&7
  wait_for_file "$home/pointer-$platform.status" 5 ||
    fail "a 10-pixel move did not end the show ($platform): $(cat pointer-$platform.log)"
  [ "$(cat pointer-$platform.status)" = 0 ] ||
    fail "the show ended with status $(cat pointer-$platform.status) ($platform): $(cat pointer-$platform.log)"
  echo "-13 0" >&7
done

# The configuration panel, closed with Enter: its sixteen settings are stored.
as_user "swaymsg exec '$home/show.sh $home/saver.scr /c $home/panel'" >/dev/null
for ((tick = 0; tick < 100; tick++)); do
  as_user "swaymsg -t get_tree" | grep -q '"name": "Sway Saver"' && break
  sleep 0.1
done
as_user "swaymsg -t get_tree" | grep -q '"name": "Sway Saver"' || fail "the panel did not open: $(cat panel.log)"
[ "$(shells_of "Sway Saver")" = xdg_shell ] || fail "the panel is not a Wayland client of its own"
sleep 0.5
echo "key 28" >&7
wait_for_file "$home/panel.status" 5 || fail "Enter did not close the panel: $(cat panel.log)"
[ "$(cat panel.status 2>/dev/null)" = 0 ] || fail "the panel ended with status $(cat panel.status): $(cat panel.log)"
store="$home/.config/lumagrove/user.reg"
[ "$(grep -c '^"[A-Za-z]*"=' "$store" 2>/dev/null)" = 16 ] || fail "the panel stored no settings: $(cat "$store")"

# A video, drawn by mpv in memory into the show's own window; a click ends
# the show.
as_user "swaymsg exec '$home/show.sh $home/clip.scr /s $home/clip'" >/dev/null
played=
for ((tick = 0; tick < 100; tick++)); do near_yellow "$(colour_at 320 240)" && played=1 && break; sleep 0.1; done
[ -n "$played" ] || fail "the video did not play: $(pixel shot.png 320 240): $(cat clip.log)"
echo "click" >&7
wait_for_file "$home/clip.status" 5 || fail "a click did not end the video show: $(cat clip.log)"
[ "$(cat clip.status)" = 0 ] || fail "the video show ended with status $(cat clip.status): $(cat clip.log)"

# The password dialog takes the keyboard over the show, in the show's own
# window (sway gives no other window the keyboard while a full-screen one
# has it): a wrong password lets the show go on, the right one ends it;
# then the exit banner shows, and Esc closes it.
as_user "swaymsg exec '$home/locked.sh'" >/dev/null
for ((tick = 0; tick < 100; tick++)); do [ "$(colour_at 320 240)" = "255,0,0" ] && break; sleep 0.1; done
[ "$(pixel shot.png 320 240)" = "255,0,0" ] || fail "the show with a password did not show: $(cat password.log)"
sleep 0.5
echo "1 0" >&7  # the first movement over the window tells it where the pointer is
sleep 0.3
echo "20 0" >&7
dialog_shows() {  # the dialog in the middle of the show, within 5 s
  local tick
  for ((tick = 0; tick < 50; tick++)); do [ "$(colour_at 320 240)" != "255,0,0" ] && return 0; sleep 0.1; done
  return 1
}
dialog_shows || fail "no password dialog came up: $(cat password.log)"
sleep 0.5
type_keys 30 28  # a, Enter
sleep 3  # PAM makes a failed try wait
[ ! -e password.status ] || fail "a wrong password ended the show: $(cat password.log)"
[ "$(colour_at 320 240)" = "255,0,0" ] || fail "the dialog stayed after the wrong password"
echo "-20 0" >&7
sleep 0.3
dialog_shows || fail "no password dialog came up again: $(cat password.log)"
sleep 0.5
type_keys 24 25 18 49 57 31 18 31 30 50 18 28  # open sesame, Enter
banner=
for ((tick = 0; tick < 50; tick++)); do
  [ "$(shells_of "Exit Banner")" = xdg_shell ] && [ "$(colour_at 320 240)" = "30,140,140" ] && banner=1 && break
  sleep 0.1
done
[ -n "$banner" ] || fail "no exit banner after the right password: $(pixel shot.png 320 240): $(cat password.log)"
[ ! -e password.status ] || fail "the program ended before its banner was closed"
echo "key 1" >&7
wait_for_file "$home/password.status" 5 || fail "Esc did not close the banner: $(cat password.log)"
[ "$(cat password.status)" = 0 ] || fail "the password show ended with status $(cat password.status)"
grep -q "sesame" password.log && fail "the password was printed"

# What Wayland cannot give is said once, and the show goes on without it.
as_user "swaymsg exec 'env -u DISPLAY $home/show.sh $home/notes.scr /s $home/notes'" >/dev/null
for ((tick = 0; tick < 100; tick++)); do [ "$(colour_at 320 240)" = "255,0,0" ] && break; sleep 0.1; done
[ "$(pixel shot.png 320 240)" = "255,0,0" ] || fail "the show with a Flash movie did not show: $(cat notes.log)"
echo "key 45" >&7
wait_for_file "$home/notes.status" 5 || fail "a key did not end the show with a Flash movie: $(cat notes.log)"
[ "$(cat notes.status)" = 0 ] || fail "the show with a Flash movie ended with status $(cat notes.status)"
[ "$(grep -c "Flash movies are skipped" notes.log)" = 1 ] || fail "no note on the skipped Flash movie: $(cat notes.log)"
[ "$(grep -c "desktop cannot be read" notes.log)" = 1 ] || fail "no note on the desktop: $(cat notes.log)"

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
echo "key 45" >&7
wait_for_file "$home/turns.status" 5 || fail "a key did not end the two-output show: $(cat turns.log)"
[ "$(cat turns.status)" = 0 ] || fail "the two-output show ended with status $(cat turns.status): $(cat turns.log)"
echo "PASS"
