# SPDX-License-Identifier: GPL-3.0-or-later
# Texts in any script, as a user meets them: a screen saver whose title and
# caption are Japanese shows its caption in its box and names its window by
# its title (_NET_WM_NAME, as window managers and XScreenSaver list it);
# its settings panel carries the title too and stores under it. A package
# made before the UTF-8 texts (its package bytes only, run with --package)
# shows as it always did: its picture and its Windows-1252 caption.
source "$(dirname "$0")/lib.sh"

setup_show
convert -size 32x24 'xc:#2060C0' photo.png
cat >tokyo.toml <<'TOML'
title = "東京の夜 Отпуск"
[defaults]
seconds = 60
stretch = 1
effects = []
[[items]]
file = "photo.png"
[items.caption]
text = "東京の夜景"
size = 20
color = "#FFFF00"
box_color = "#000000"
position = 5
TOML
"$BUILD/lumapack" build tokyo.toml -o tokyo.scr >/dev/null

# Whether the shot $1 holds yellow caption ink in its bottom quarter.
caption_ink() {
  [ "$(convert "$1" -crop 640x120+0+360 +repage -fx 'r > 0.5 && g > 0.5 && b < 0.4 ? 1 : 0' \
       -format '%[fx:int(mean * w * h + 0.5)]' info:)" -gt 30 ]
}

show_and_check() {  # $1: the window's name; the rest: the command
  local name=$1
  shift
  "$@" 2>"$WORK/show.log" &
  local pid=$!
  wait_for_window "^$name\$" >/dev/null
  poll_pixel root 320 200 "32,96,192" 10 || fail "$name: the picture never showed: $(cat "$WORK/show.log")"
  sleep 0.3
  import -window root "$WORK/shot.png"
  caption_ink "$WORK/shot.png" || fail "$name: no caption ink at the bottom"
  xdotool key x
  wait_for_exit "$pid" 5
  [ "$EXIT_STATUS" = 0 ] || fail "$name: the show ended with status $EXIT_STATUS: $(cat "$WORK/show.log")"
  ! grep -q "UTF-8 texts are damaged" "$WORK/show.log" || fail "$name: $(cat "$WORK/show.log")"
}

show_and_check "東京の夜 Отпуск" ./tokyo.scr /s
show_and_check "Köln Garten" "$BUILD/lumasaver" --package "$(dirname "$0")/../package/fixtures/windows1252-package.bin" /s

# The panel: its window carries the title, and what it stores lies under it.
./tokyo.scr /c 2>"$WORK/panel.log" &
pid=$!
panel=$(wait_for_window '^東京の夜 Отпуск$')
[ "$(xprop -id "$panel" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "東京の夜 Отпуск"' ] ||
  fail "the panel's title: $(xprop -id "$panel" _NET_WM_NAME)"
xdotool key Escape
wait_for_exit "$pid" 5
grep -qF '[HKEY_CURRENT_USER\Software\Lumagrove\東京の夜 Отпуск]' "$XDG_CONFIG_HOME/lumagrove/user.reg" ||
  fail "the settings are not stored under the title: $(cat "$XDG_CONFIG_HOME/lumagrove/user.reg")"
echo "PASS"
