# SPDX-License-Identifier: GPL-3.0-or-later
# The pictures phones and the web make, made by Debian's encoders: WebP (an
# animated one shows its first frame only), HEIC and AVIF (one stored turned,
# with an irot box that turns it back) are taken by `build --from` and show
# upright in the show. A picture no reader takes is named and left out by
# `build --from`, and stops the build of a manifest that names it.
source "$(dirname "$0")/lib.sh"

setup_show
mkdir photos
# 64 x 48: a colour above black, upright.
halves() { convert -size 64x24 "xc:$1" -size 64x24 xc:black -append +repage "PNG24:$1.png"; }
for colour in red yellow lime blue magenta; do halves $colour; done
convert -size 64x48 xc:white PNG24:white.png
cwebp -quiet -lossless red.png -o photos/1-photo.webp
img2webp -lossless -d 500 yellow.png white.png -o photos/2-animated.webp >/dev/null 2>&1
heif-enc -q 95 -o photos/3-photo.heic lime.png >/dev/null
avifenc -l blue.png photos/4-photo.avif >/dev/null
# Stored a quarter turn clockwise; irot 1 turns it a quarter anticlockwise.
convert magenta.png -rotate 90 +repage PNG24:magenta-turned.png
avifenc -l --irot 1 magenta-turned.png photos/5-turned.avif >/dev/null
# A JPEG cut inside its headers, and noise named as a HEIC picture.
convert -size 64x48 xc:orange photo.jpg
head -c 100 photo.jpg >photos/6-cut.jpg
head -c 3000 /dev/urandom >photos/7-noise.heic

"$BUILD/lumapack" build --from photos -o photos.scr >build.log 2>&1 || fail "build --from failed: $(cat build.log)"
for name in 6-cut.jpg 7-noise.heic; do
  grep -q "skipped $name: no picture the show can read (" build.log || fail "$name was not named: $(cat build.log)"
done
grep -q "wrote photos.scr (5 items)" build.log || fail "build --from: $(cat build.log)"
[ "$("$BUILD/lumapack" inspect photos.scr | grep -c 'Extension: ".\(webp\|heic\|avif\)"')" = 5 ] ||
  fail "the package holds: $("$BUILD/lumapack" inspect photos.scr | grep Extension)"

# The same pictures as a quick show: a second each, stretched over the screen.
{
  printf 'title = "Phone Pictures"\n[defaults]\nseconds = 1\nstretch = 1\neffect_speed = 10\neffects = [5]\n'
  for file in photos/[1-5]-*; do printf '[[items]]\nfile = "%s"\n' "$file"; done
} >show.toml
cp show.toml refused.toml
printf '[[items]]\nfile = "photos/6-cut.jpg"\n' >>refused.toml
if "$BUILD/lumapack" build refused.toml -o refused.scr >refused.log 2>&1; then fail "a manifest with a cut JPEG built"; fi
grep -q "items\[5\].file: photos/6-cut.jpg: " refused.log || fail "the cut JPEG was not named: $(cat refused.log)"
[ ! -e refused.scr ] || fail "a refused build left its output"
"$BUILD/lumapack" build show.toml -o show.scr >/dev/null 2>&1 || fail "the show's manifest did not build"

./show.scr /s 2>/dev/null &
pid=$!
wait_for_window '^Phone Pictures$' >/dev/null
# Four points, one in each quarter of the screen: top left, top right,
# bottom left, bottom right.
watch_pixels 12 160,120 480,120 160,360 480,360
wait "$WATCH_PID"
kill -TERM "$pid"
wait_for_exit "$pid" 5

# Each point as the nearest colour of the pictures' ("?" when none is near):
# HEIC and AVIF come back close, not exact. Every colour must have shown
# above black; none on its side or upside down; never the white of the
# animated WebP's second frame.
awk '
  BEGIN {
    split("red 255 0 0 yellow 255 255 0 lime 0 255 0 blue 0 0 255 magenta 255 0 255 black 0 0 0 white 255 255 255", p, " ")
    for (i = 1; i in p; i += 4) { name[++n] = p[i]; r[n] = p[i + 1]; g[n] = p[i + 2]; b[n] = p[i + 3] }
  }
  function nearest(rgb,    c, i, d, best) {
    split(rgb, c, ",")
    best = "?"
    for (i = 1; i <= n; i++) {
      d = (c[1] - r[i]) ^ 2 + (c[2] - g[i]) ^ 2 + (c[3] - b[i]) ^ 2
      if (d < 3 * 40 ^ 2) best = name[i]
    }
    return best
  }
  {
    tl = nearest($2); tr = nearest($3); bl = nearest($4); br = nearest($5)
    if (tl == "white" || tr == "white" || bl == "white" || br == "white") { print "the animated WebP moved on: " $0; bad = 1 }
    if (tl == tr && bl == "black" && br == "black" && tl != "black" && tl != "?") upright[tl] = 1
    if (tl == bl && tl != "black" && tr == "black" && br == "black") { print tl " lay on its side: " $0; bad = 1 }
    if (tr == br && tr != "black" && tl == "black" && bl == "black") { print tr " lay on its side: " $0; bad = 1 }
    if (bl == br && bl != "black" && tl == "black" && tr == "black") { print bl " stood upside down: " $0; bad = 1 }
  }
  END {
    split("red yellow lime blue magenta", want, " ")
    for (i = 1; i <= 5; i++) if (!(want[i] in upright)) { print want[i] " never showed upright"; bad = 1 }
    exit bad
  }' watch.log >verdict.log || fail "$(head -n 5 verdict.log); seen: $(head -c 800 watch.log)"
echo "PASS"
