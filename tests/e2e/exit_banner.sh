# SPDX-License-Identifier: GPL-3.0-or-later
# The exit banner after a show on a real X server: in the middle of the
# screen, its picture opening its link, its close symbol, once after a show
# ended during a transition, and a SIGTERM that ends the program at once
# while it shows.
source "$(dirname "$0")/lib.sh"

setup_show 1024x768x24
mkdir bin
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened.log"\n' "$WORK" >bin/xdg-open
chmod +x bin/xdg-open
export PATH="$WORK/bin:$PATH"

# A banner of 400 x 300: teal with a white frame.
convert -size 400x300 xc:'#1E8C8C' -fill none -stroke white -strokewidth 8 -draw 'rectangle 20,20 379,279' offer.png
build() {  # $1: output, $2: [defaults] lines
  three_item_manifest banner.toml "Banner Show" "$2"
  sed -i '1i exit_banner = "offer.png"\nexit_banner_link = "https://example.org/offer"' banner.toml
  "$BUILD/lumapack" build banner.toml -o "$1" >/dev/null
}
build quick.scr 'seconds = 30'
build slow.scr $'seconds = 1\neffects = [5]\neffect_speed = 1'

# Ends the show of $1 with a key and waits for the banner; sets PID, BANNER.
banner_after_show() {
  "./$1" /s 2>"$WORK/stderr" &
  PID=$!
  wait_for_window '^Banner Show$' >/dev/null
  sleep "${2:-0.5}"
  xdotool key x
  BANNER=$(wait_for_window '^Exit Banner$')
}
opened() { cat opened.log 2>/dev/null || true; }

# Its place, its picture, a click on it: the link opens and the program ends.
banner_after_show quick.scr
geometry=$(xdotool getwindowgeometry "$BANNER" | tr -s ' ' | grep -E 'Position|Geometry' | cut -d' ' -f3 | paste -sd' ')
[ "$geometry" = "312,234 400x300" ] || fail "the banner is at $geometry, not 312,234 400x300"
import -window root shot.png
expect_pixel shot.png 512 384 30,140,140
expect_pixel shot.png $((312 + 20)) $((234 + 150)) 255,255,255
xdotool mousemove 512 384 click 1
wait_for_exit "$PID" 5
[ "$EXIT_STATUS" = 0 ] || fail "after the banner the program ended with status $EXIT_STATUS"
for _ in $(seq 30); do [ -s opened.log ] && break; sleep 0.1; done
[ "$(opened)" = "https://example.org/offer" ] || fail "the banner's click opened: $(opened)"
rm -f opened.log

# The close symbol, 21 x 21, 8 from the top and 9 from the right edge.
banner_after_show quick.scr
xdotool mousemove $((312 + 400 - 9 - 11)) $((234 + 8 + 10)) click 1
wait_for_exit "$PID" 5
[ "$EXIT_STATUS" = 0 ] || fail "closing the banner ended the program with status $EXIT_STATUS"
[ -z "$(opened)" ] || fail "the close symbol opened $(opened)"

# A key during a transition of several seconds: the show ends when the
# transition has stopped, and the banner shows once.
banner_after_show slow.scr 2.5
xdotool mousemove $((312 + 400 - 9 - 11)) $((234 + 8 + 10)) click 1
wait_for_exit "$PID" 5
[ "$EXIT_STATUS" = 0 ] || fail "the show ended in a transition with status $EXIT_STATUS"

# After the configuration panel too: closed, the banner follows.
./quick.scr /c &
PID=$!
panel=$(wait_for_window '^Banner Show$')
xdotool key --window "$panel" Escape
BANNER=$(wait_for_window '^Exit Banner$')
xdotool mousemove $((312 + 400 - 9 - 11)) $((234 + 8 + 10)) click 1
wait_for_exit "$PID" 5
[ "$EXIT_STATUS" = 0 ] || fail "after the panel's banner the program ended with status $EXIT_STATUS"

# Without an opener on PATH the exit link is passed over in silence: the
# program ends at once, no message waits to be dismissed.
three_item_manifest link.toml "Banner Show" 'seconds = 30'
sed -i '1i exit_link = "https://example.org/bye"' link.toml
"$BUILD/lumapack" build link.toml -o link.scr >/dev/null
mkdir -p nothing
PATH="$WORK/nothing" ./link.scr /s &
PID=$!
wait_for_window '^Banner Show$' >/dev/null
sleep 0.5
xdotool key x
wait_for_exit "$PID" 5
[ "$EXIT_STATUS" = 0 ] || fail "without an opener the show ended with status $EXIT_STATUS"

# SIGTERM while the banner shows: the program ends at once, in order.
banner_after_show quick.scr
kill -TERM "$PID"
wait_for_exit "$PID" 2
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM during the banner ended the program with status $EXIT_STATUS"
no_window_named '^Exit Banner$'
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
echo "PASS"
