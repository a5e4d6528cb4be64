# SPDX-License-Identifier: GPL-3.0-or-later
# The first screen of a show is the item composed over the background: a
# JPEG centred, a PNG through its mask, a GIF with its transparent colour
# and a caption in its box.
source "$(dirname "$0")/lib.sh"

start_xvfb 640x480x24
export XDG_CONFIG_HOME="$WORK/config"
cd "$WORK"
convert -size 200x100 xc:'#FF0000' -quality 95 photo.jpg
convert -size 200x100 xc:'#00FF00' green.png
convert -size 20x10 xc:black -fill white -draw 'rectangle 0,0 9,9' mask.png
convert -size 200x100 xc:'#0000FF' -fill white -draw 'rectangle 0,0 49,99' -transparent white clear.gif

first_screen() {  # $1: the item's manifest lines
  cat >show.toml <<TOML
title = "Composition"
[defaults]
stretch = 2
seconds = 60
[background]
color = "#203040"
color2 = "#203040"
[[masks]]
file = "mask.png"
[[items]]
$1
TOML
  "$BUILD/lumapack" build show.toml -o show.scr >/dev/null
  ./show.scr /s &
  local pid=$!
  wait_for_window '^Composition$' >/dev/null
  sleep 1
  import -window root screen.png
  xdotool key space
  wait_for_exit "$pid" 5
}

near() {  # pixel x y r g b: each channel within 12
  local got
  got=$(pixel screen.png "$1" "$2")
  IFS=, read -r r g b <<<"$got"
  for pair in "$r $3" "$g $4" "$b $5"; do
    set -- $pair
    [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le 12 ] || fail "pixel is $got, expected about $3,$4,$5"
  done
}

first_screen 'file = "photo.jpg"'
near 320 240 255 0 0
expect_pixel screen.png 219 189 "32,48,64"   # just outside (220, 190, 420, 290)
near 221 191 255 0 0

first_screen $'file = "green.png"\nmask = 0'
expect_pixel screen.png 270 240 "0,255,0"     # the mask's white half
expect_pixel screen.png 370 240 "32,48,64"    # its black half shows the background

first_screen 'file = "clear.gif"'
expect_pixel screen.png 240 240 "32,48,64"    # transparent quarter of the GIF
expect_pixel screen.png 370 240 "0,0,255"

first_screen $'file = "green.png"\n[items.caption]\ntext = "Hello"\nposition = 0\noffset_x = 20\noffset_y = 20\nbox_color = "#FFFF00"'
expect_pixel screen.png 15 15 "255,255,0"     # the box's 5-pixel margin around the text at (20, 20)
expect_pixel screen.png 14 14 "32,48,64"
expect_pixel screen.png 320 240 "0,255,0"
echo "PASS"
