# SPDX-License-Identifier: GPL-3.0-or-later
# The configuration panel on a real X server, driven by the pointer and the
# keys: each tab (a screenshot of each is kept in BUILD/artefacts), the
# position group, the live effect preview, the Website button and the About
# window, the playlist editor, a hidden tab and a panel without a banner; Esc
# stores.
source "$(dirname "$0")/lib.sh"

start_xvfb 1024x768x24
export XDG_CONFIG_HOME="$WORK/config" TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
cd "$WORK"
store="$XDG_CONFIG_HOME/lumagrove/user.reg"
artefacts="$BUILD/artefacts"
mkdir -p "$artefacts"

# The desktop's opener stands in: it writes down what it is asked to open.
mkdir bin
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened.log"\n' "$WORK" >bin/xdg-open
chmod +x bin/xdg-open
export PATH="$WORK/bin:$PATH"

convert -size 64x48 xc:orange photo.jpg
convert -size 468x60 gradient:'#204080'-'#80C0FF' -font DejaVu-Sans -pointsize 26 -fill white -gravity center \
  -annotate 0 'Lumagrove Garden' BMP3:banner.bmp
write_manifest() {  # $1: file, $2: title, $3: extra top-level lines, $4: extra [defaults] lines
  cat >"$1" <<TOML
title = "$2"
website = "example.org/tour"
about = "Pictures of a garden through the year."
allow_custom_playlist = true
$3
[defaults]
seconds = 9
effects = [2, 4]
$4
[[items]]
file = "photo.jpg"
TOML
}
write_manifest tour.toml "Panel Tour" 'config_banner = "banner.bmp"
banner_link = "https://example.org/banner"' ''
write_manifest hidden.toml "Hidden Sound" 'hide_tabs = ["sound"]' 'mute = true'
"$BUILD/lumapack" build tour.toml -o tour.scr >/dev/null
"$BUILD/lumapack" build hidden.toml -o hidden.scr >/dev/null

# Opens the panel of $1 and sets X, Y, W, H (the window) and SX, SY (the
# scale of the design's pixels, from the window's size).
# The place and size of window $1: "X Y WIDTH HEIGHT".
geometry_of() {
  (eval "$(xdotool getwindowgeometry --shell "$1")" && echo "$X $Y $WIDTH $HEIGHT")
}
open_panel() {
  "./$1" /c 2>"$WORK/stderr" &
  PID=$!
  PANEL=$(wait_for_window "^$2\$")
  read -r X Y W H <<<"$(geometry_of "$PANEL")"
  SX=$(awk -v w="$W" 'BEGIN { print w / 513 }')
  SY=$(awk -v h="$H" -v full="$3" 'BEGIN { print h / full }')
  sleep 0.3
}
# Screen coordinates of a point of the design ($1, $2 in the panel;
# "page" adds the place of the tab control's pages).
at() {
  local dx=$1 dy=$2
  if [ "${3:-}" = page ]; then dx=$((dx + 12)) dy=$((dy + TOP + 7 + 22)); fi
  awk -v x="$X" -v y="$Y" -v sx="$SX" -v sy="$SY" -v dx="$dx" -v dy="$dy" \
    'BEGIN { printf "%d %d\n", x + dx * sx + 0.5, y + dy * sy + 0.5 }'
}
click_at() { xdotool mousemove $(at "$@") click 1; sleep 0.3; }
shot() { import -window root -crop "${W}x${H}+${X}+${Y}" +repage "$1"; }
close_with_esc() {
  xdotool key Escape
  wait_for_exit "$PID" 5
  [ "$EXIT_STATUS" = 0 ] || fail "the panel ended with status $EXIT_STATUS: $(cat "$WORK/stderr")"
}
value() { grep "^\"$1\"=" "$store" | cut -d= -f2; }

# --- The tour: every tab, with a banner --------------------------------------
TOP=69
# The user's own playlist, as an earlier run of the editor stored it.
mkdir -p "$(dirname "$store")"
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_CURRENT_USER\Software\Lumagrove\Panel Tour\PlayList]' '"item0"="/music/a.mp3"' '"item1"="/music/b.ogg"' \
  >"$store"
open_panel tour.scr "Panel Tour" 366
tabs=(general position effects sound behavior)
previous=
for i in "${!tabs[@]}"; do
  click_at $((10 + 40 + 76 * i)) $((TOP + 7 + 10))
  shot "$artefacts/panel-${tabs[$i]}.png"
  if [ -n "$previous" ]; then
    [ "$(compare -metric AE "$previous" "$artefacts/panel-${tabs[$i]}.png" null: 2>&1)" != 0 ] \
      || fail "the ${tabs[$i]} tab did not come to the front"
  fi
  previous="$artefacts/panel-${tabs[$i]}.png"
done

# Position: "Stretch" disables the position group, "Do not change size"
# enables it; with "Random position" the stored mode is 3.
click_at $((10 + 40 + 76)) $((TOP + 7 + 10))
click_at 60 $((8 + 56 + 8)) page    # Stretch to fit screen
shot stretch.png
click_at 60 $((8 + 76 + 8)) page    # Do not change size
shot none.png
read -r gx gy <<<"$(at 60 $((122 + 36 + 8)) page)"  # the "Random position" caption
gx=$((gx - X)) gy=$((gy - Y))
[ "$(compare -metric AE -crop 120x14+$((gx - 20))+$((gy - 7)) stretch.png none.png null: 2>&1)" != 0 ] \
  || fail "the position group did not change when the size changed"
click_at 60 $((122 + 36 + 8)) page  # Random position

# Effects: the preview shows the second picture (sky blue at its top left)
# until a row is clicked; then the clicked row's effect plays.
click_at $((10 + 40 + 76 * 2)) $((TOP + 7 + 10))
shot effects.png
convert effects.png txt:effects.txt
corner=$(grep -m1 -i '#7EC8F2' effects.txt | cut -d: -f1) || fail "no preview picture on the Effects tab"
px=$((X + ${corner%,*})) py=$((Y + ${corner#*,}))
click_at 60 $((8 + 24 + 8)) page      # row 1, "Slide From Up Left"
sleep 1.2
xdotool key Down Down Down          # row 4
sleep 1.5
left="$((px + 8)),$((py + 47))" right="$((px + 110)),$((py + 47))"
first_change() {  # $1: 2 or 3, the watched point's field; prints the time it first changed
  awk -v f="$1" 'NR == 1 { start = $f; next } $f != start { print $1; exit }' "$WORK/watch.log"
}
for step in "Slide From Left:left" "Slide From Right:right"; do
  watch_pixels 2 "$left" "$right"
  sleep 0.1
  xdotool key Down
  wait "$WATCH_PID"
  l=$(first_change 2) r=$(first_change 3)
  [ -n "$l" ] && [ -n "$r" ] || fail "${step%:*}: the preview did not change: $(cat "$WORK/watch.log")"
  if [ "${step#*:}" = left ]; then
    [ "$l" -lt "$r" ] || fail "${step%:*}: the right side changed first ($l ms, $r ms)"
  else
    [ "$r" -lt "$l" ] || fail "${step%:*}: the left side changed first ($l ms, $r ms)"
  fi
  # Frames in between: more than the first and the last picture.
  [ "$(wc -l <"$WORK/watch.log")" -ge 4 ] || fail "${step%:*}: no frames in between: $(cat "$WORK/watch.log")"
done

# Website: "http://" only in front of an address without a scheme; About
# shows the text and the address; its Close closes it.
read -r wx wy <<<"$(at $((418 + 40)) $((TOP + 60 + 12)))"
xdotool mousemove "$wx" "$wy" click 1 sleep 0.3 click 1
for _ in $(seq 50); do [ "$(wc -l <opened.log 2>/dev/null || echo 0)" -ge 2 ] && break; sleep 0.1; done
[ "$(cat opened.log)" = $'http://example.org/tour\nhttp://example.org/tour' ] || fail "Website opened: $(cat opened.log)"
click_at $((418 + 40)) $((TOP + 28 + 12))
about=$(wait_for_window '^About$')
sleep 0.3
read -r ax ay aw ah <<<"$(geometry_of "$about")"
import -window root -crop "${aw}x${ah}+${ax}+${ay}" +repage "$artefacts/about.png"
xdotool key Return
for _ in $(seq 30); do xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1 || break; sleep 0.1; done
no_window_named '^About$'

# Edit My Playlist...: the editor shows the stored list with its first row
# chosen; Remove, then Esc: the list is stored without that row.
click_at $((10 + 40 + 76 * 3)) $((TOP + 7 + 10))
click_at $((12 + 168 + 64)) $((74 + 36 + 12)) page
editor=$(wait_for_window '^My Playlist$')
sleep 0.3
read -r ex ey ew eh <<<"$(geometry_of "$editor")"
import -window root -crop "${ew}x${eh}+${ex}+${ey}" +repage "$artefacts/playlist-editor.png"
xdotool mousemove $((ex + 384 + 44)) $((ey + 48 + 12)) click 1 sleep 0.3 key Escape
for _ in $(seq 30); do xdotool search --onlyvisible --name '^My Playlist$' >/dev/null 2>&1 || break; sleep 0.1; done
no_window_named '^My Playlist$'
grep -q '^"item0"="/music/b.ogg"' "$store" && ! grep -q '^"item1"=' "$store" \
  || fail "the editor did not store the list without its first row: $(cat "$store")"
full_height=$H
close_with_esc
[ "$(value Stretch)" = dword:00000003 ] || fail "Stretch stored as $(value Stretch)"
[ "$(value Seconds)" = dword:00000009 ] || fail "Seconds stored as $(value Seconds)"
[ "$(value UseCustomPlaylist)" = dword:00000001 ] || fail "no melodies, yet the own playlist was not stored"

# --- A hidden Sound tab and no banner ------------------------------------------
TOP=0
rm "$store"
open_panel hidden.scr "Hidden Sound" 297
expected=$(awk -v h="$full_height" -v sy="$SY" 'BEGIN { printf "%d\n", h - 69 * sy + 0.5 }')
[ $((H - expected)) -le 1 ] && [ $((expected - H)) -le 1 ] \
  || fail "without a banner the panel is $H high, not about $expected ($full_height less the strip)"
shot "$artefacts/panel-hidden-sound.png"
# Four tabs: where the fifth was, nothing answers (the pages below the tabs
# stay the same); the fourth is Behavior.
click_at $((10 + 40 + 76 * 3)) $((7 + 10))
shot fourth.png
click_at $((10 + 40 + 76 * 4)) $((7 + 10))
shot fifth.png
# Whether two screenshots are the same from design row $3 down.
same_below() {
  local from
  from=$(awk -v sy="$SY" -v dy="$3" 'BEGIN { printf "%d", dy * sy }')
  convert "$1" -crop "+0+$from" +repage a.png
  convert "$2" -crop "+0+$from" +repage b.png
  [ "$(compare -metric AE a.png b.png null: 2>&1)" = 0 ]
}
same_below fourth.png fifth.png 40 || fail "a fifth tab answered"
convert "$artefacts/panel-behavior.png" -crop "+0+$(awk -v sy="$SY" 'BEGIN { printf "%d", 69 * sy }')" +repage behavior.png
same_below fourth.png behavior.png 40 || fail "the fourth tab is not Behavior"
close_with_esc
[ "$(value Mute)" = dword:00000001 ] || fail "the hidden tab's Mute was not stored: $(cat "$store")"

# --- Preview: the show full screen, with the settings as the panel has them ----
# "Stretch to fit screen" chosen, then Preview: the orange photo fills the
# screen (its corner is orange), a key ends the show, and the panel is there
# again and answers; the settings the show ran with were stored.
TOP=69
rm -f "$store"
open_panel tour.scr "Panel Tour" 366
click_at $((10 + 40 + 76)) $((TOP + 7 + 10))
click_at 60 $((8 + 56 + 8)) page    # Stretch to fit screen
poll_pixel root 2 2 "0,0,0" 15 || fail "the screen's corner is not black before the preview"
click_at $((418 + 40)) $((TOP + 231 + 12))
poll_pixel root 2 2 "25[0-5],16[0-9],[0-4]" 20 || fail "Preview showed no full-screen show: $(cat "$WORK/stderr")"
[ "$(value Stretch)" = dword:00000001 ] || fail "Preview did not store the panel's settings first: $(cat "$store")"
kill -0 "$PID" || fail "the panel ended with its preview"
# The show holds the keyboard once the window manager has mapped it: a key
# pressed before that goes to no one, so it is pressed until the show ends
# (a letter: the panel's buttons take space).
for _ in 1 2 3 4 5; do
  xdotool key x
  poll_pixel root 2 2 "0,0,0" 2 && break
done
poll_pixel root 2 2 "0,0,0" 5 || fail "a key did not end the previewed show"
for _ in $(seq 30); do [ "$(pgrep -c -f "tour.scr /s")" = 0 ] && break; sleep 0.1; done
pgrep -f "tour.scr /s" >/dev/null && fail "the previewed show is still running"
close_with_esc
echo "PASS"
