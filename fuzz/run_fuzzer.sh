#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzzer for a bounded time from its seeds.
# usage: run_fuzzer.sh FUZZER SECONDS SEED_DIR [MADE_SEEDS]
# MADE_SEEDS adds seeds made at run time from small generated files:
#   the path of lumapack  packages
#   jpeg, gif             pictures of that kind (ImageMagick)
#   heif, webp            pictures of that kind (heif-enc, avifenc, cwebp, img2webp)
#   item                  every picture kind under every extension, for the item-picture fuzzer
#   video                 short clips in the common containers (ffmpeg)
# A dictionary beside this script named after the fuzzer (jpeg_reader.dict) is used when present.
set -euo pipefail
fuzzer=$1 seconds=$2 seeds=$3 made=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
if [ -n "$seeds" ] && [ -d "$seeds" ]; then cp "$seeds"/* "$corpus"/ 2>/dev/null || true; fi

package_seeds() {
  local lumapack=$1 src
  src=$(mktemp -d -p "$corpus" .src.XXXX)
  printf 'E' >"$src/engine"
  # lumapack decodes every picture it packs: tiny real ones.
  convert -size 2x2 xc:red "$src/a.jpg"
  convert -size 2x2 xc:white "$src/m.png"
  printf 'snd' >"$src/s.wav"
  cat >"$src/one.toml" <<'TOML'
title = "Seed Отпуск"
translations = "Screen Saver\r\nAbout=Info"
[defaults]
effects = [1, 2, 3]
[logo]
file = "m.png"
[[masks]]
file = "m.png"
[[entry_sounds]]
file = "s.wav"
[[melodies]]
file = "s.wav"
[[items]]
file = "a.jpg"
mask = 0
entry_sound = 0
[items.caption]
text = "Caption 東京 مرحبا"
[[items]]
file = "a.jpg"
compress = false
TOML
  printf 'title = "Empty"\n' >"$src/empty.toml"
  for manifest in one empty; do
    "$lumapack" build "$src/$manifest.toml" -o "$corpus/$manifest.pkg" --engine "$src/engine" >/dev/null
  done
  rm -rf "$src"
}

# Small JPEGs: baseline, progressive, grey, CMYK, and EXIF orientations in
# both byte orders (an APP1 block put right after the start-of-image marker).
jpeg_seeds() {
  local out=$1
  convert -size 24x16 gradient:red-blue "$out/plain.jpg"
  convert -size 24x16 gradient:green-white -interlace JPEG "$out/progressive.jpg"
  convert -size 24x16 gradient: -colorspace Gray "$out/grey.jpg"
  convert -size 24x16 gradient:red-blue -colorspace CMYK "$out/cmyk.jpg"
  # "Exif\0\0", a TIFF header, one IFD entry: orientation (tag 0x0112, SHORT) 6 or 3.
  local intel='\377\341\000\042Exif\000\000II*\000\010\000\000\000\001\000\022\001\003\000\001\000\000\000\006\000\000\000\000\000\000\000'
  local motorola='\377\341\000\042Exif\000\000MM\000*\000\000\000\010\000\001\001\022\000\003\000\000\000\001\000\003\000\000\000\000\000\000'
  { head -c 2 "$out/plain.jpg"; printf "$intel"; tail -c +3 "$out/plain.jpg"; } >"$out/exif-intel.jpg"
  { head -c 2 "$out/progressive.jpg"; printf "$motorola"; tail -c +3 "$out/progressive.jpg"; } >"$out/exif-motorola.jpg"
}

# Small GIFs: two frames (the second smaller and moved), interlaced,
# transparent with a local palette.
gif_seeds() {
  local out=$1
  convert -delay 10 -size 12x10 xc:red \( -size 4x3 xc:blue -repage +5+4 \) -loop 0 "$out/two-frames.gif"
  convert -size 12x10 gradient:red-blue -interlace GIF "$out/interlaced.gif"
  convert -size 12x10 xc:none -fill green -draw 'rectangle 2,2 8,6' "$out/transparent.gif"
}

# One-frame clips of 16 x 12 in the containers video items come in; one
# with a sample aspect ratio, one of sound alone.
video_seeds() {
  local out=$1 container
  for container in mp4 mkv webm avi mov mpg ogv; do
    ffmpeg -v error -f lavfi -i color=c=red:size=16x12:rate=25 -frames:v 1 "$out/clip.$container"
  done
  ffmpeg -v error -f lavfi -i color=c=red:size=16x12:rate=25 -frames:v 1 -vf setsar=4/3 "$out/wide.mp4"
  ffmpeg -v error -f lavfi -i sine=d=0.1 "$out/sound.ogg"
}

# Small HEIF pictures as Debian's encoders make them: HEIC, AVIF lossless
# and lossy, turned (irot), mirrored (imir), with alpha, with 10 bits, with EXIF.
heif_seeds() {
  local out=$1 work
  work=$(mktemp -d -p "$corpus" .heif.XXXX)
  convert -size 16x12 gradient:red-blue "PNG24:$work/rgb.png"
  convert -size 16x12 xc:none -fill '#8040c080' -draw 'rectangle 2,2 10,8' "PNG32:$work/alpha.png"
  printf 'II*\000\010\000\000\000\001\000\022\001\003\000\001\000\000\000\006\000\000\000\000\000\000\000' >"$work/exif"
  heif-enc -q 50 -o "$out/plain.heic" "$work/rgb.png" >/dev/null
  avifenc -l "$work/rgb.png" "$out/lossless.avif" >/dev/null
  avifenc --min 40 --max 50 "$work/rgb.png" "$out/lossy.avif" >/dev/null
  avifenc --irot 1 "$work/rgb.png" "$out/turned.avif" >/dev/null
  avifenc --imir 1 "$work/rgb.png" "$out/mirrored.avif" >/dev/null
  avifenc "$work/alpha.png" "$out/alpha.avif" >/dev/null
  avifenc -d 10 "$work/rgb.png" "$out/deep.avif" >/dev/null
  avifenc --exif "$work/exif" "$work/rgb.png" "$out/exif.avif" >/dev/null
  rm -rf "$work"
}

# Small WebP pictures: lossless, lossy, with alpha, and animated.
webp_seeds() {
  local out=$1 work
  work=$(mktemp -d -p "$corpus" .webp.XXXX)
  convert -size 16x12 gradient:red-blue "PNG24:$work/rgb.png"
  convert -size 16x12 xc:blue "PNG24:$work/blue.png"
  convert -size 16x12 xc:none -fill '#8040c080' -draw 'rectangle 2,2 10,8' "PNG32:$work/alpha.png"
  cwebp -quiet -lossless "$work/rgb.png" -o "$out/lossless.webp"
  cwebp -quiet -q 50 "$work/rgb.png" -o "$out/lossy.webp"
  cwebp -quiet "$work/alpha.png" -o "$out/alpha.webp"
  img2webp -d 100 "$work/rgb.png" "$work/blue.png" -o "$out/animated.webp" >/dev/null 2>&1
  rm -rf "$work"
}

# One of each other kind the items may be.
other_picture_seeds() {
  local out=$1
  convert -size 12x10 gradient:red-blue "$out/rgb.png"
  convert -size 12x10 xc:none -fill '#8040c080' -draw 'rectangle 2,2 8,6' "$out/alpha.png"
  convert -size 12x10 gradient:red-blue "$out/rgb.bmp"
  convert -size 12x10 gradient:red-blue -colors 16 "BMP3:$out/palette.bmp"
  convert -size 12x10 gradient:red-blue "$out/rgb.tif"
  convert -size 16x16 gradient:red-blue "$out/icon.ico"
}

# The item-picture fuzzer reads three bytes before the file: the extension
# (an index into the reader list), size mode and flags, screen and mask.
# Every picture goes under every index, so each reader also meets files of
# the other kinds.
item_seeds() {
  local pictures
  pictures=$(mktemp -d -p "$corpus" .pictures.XXXX)
  jpeg_seeds "$pictures"
  gif_seeds "$pictures"
  heif_seeds "$pictures"
  webp_seeds "$pictures"
  other_picture_seeds "$pictures"
  local file index
  for file in "$pictures"/*; do
    for index in $(seq 0 19); do
      { printf "\\$(printf '%03o' "$index")\\$(printf '%03o' $((index * 9 % 64)))\\$(printf '%03o' $((index % 8)))"
        cat "$file"; } >"$corpus/$(basename "$file").$index"
    done
  done
  rm -rf "$pictures"
}

case "$made" in
  "") ;;
  jpeg) jpeg_seeds "$corpus" ;;
  gif) gif_seeds "$corpus" ;;
  heif) heif_seeds "$corpus" ;;
  webp) webp_seeds "$corpus" ;;
  item) item_seeds ;;
  video) video_seeds "$corpus" ;;
  *) package_seeds "$made" ;;
esac

options=(-max_total_time="$seconds" -malloc_limit_mb=256 -rss_limit_mb=1024 -timeout=10 -print_final_stats=1)
case "$made" in
  # A picture of the largest size allowed (100 megapixels) takes 400 MB in
  # one piece; composing it may hold two such copies.
  jpeg | gif | heif | webp | item | video) options=(-max_total_time="$seconds" -malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=20 -print_final_stats=1) ;;
esac
# The fuzzer's own dictionary (jpeg_reader.dict), else that of its seeds' kind.
dictionary="$here/$(basename "$fuzzer" _fuzzer).dict"
[ -f "$dictionary" ] || dictionary="$here/${made}_reader.dict"
[ -f "$dictionary" ] && options+=(-dict="$dictionary")
# Leaks of the system's libraries that are theirs, not ours (lsan.supp).
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$fuzzer" "${options[@]}" "$corpus" 2>&1 | tail -n 15
