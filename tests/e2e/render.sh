# SPDX-License-Identifier: GPL-3.0-or-later
# lumapack render: a small screen saver made here is rendered into a video
# file without a display, and the file is checked with ffprobe and with
# frames and sound decoded by ffmpeg: its length, size, rate and streams,
# the items' colours at their times, a transition's frame against the same
# frame of `lumapack effect`, the GIF moving, the melodies in order and the
# entry sound at its item; a seed repeats the order; bad input leaves nothing.
source "$(dirname "$0")/lib.sh"

cd "$WORK"
export TMPDIR="$WORK/tmp" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$TMPDIR"
unset DISPLAY
LUMAPACK="$BUILD/lumapack"

for colour in red lime blue yellow; do convert -size 32x24 xc:$colour $colour.png; done
convert -delay 20 -size 32x24 xc:red xc:blue -loop 0 anim.gif
ffmpeg -v error -f lavfi -i "sine=f=440:d=0.5" a.wav
ffmpeg -v error -f lavfi -i "sine=f=660:d=0.5" b.wav
ffmpeg -v error -f lavfi -i "sine=f=880:d=0.3" e.wav
cat >render.toml <<'TOML'
title = "Render Отпуск 東京"
[defaults]
stretch = 1
seconds = 1
effect_speed = 8
effects = [5]
loop = false
[[melodies]]
file = "a.wav"
[[melodies]]
file = "b.wav"
[[entry_sounds]]
file = "e.wav"
[[items]]
file = "red.png"
[[items]]
file = "lime.png"
[[items]]
file = "anim.gif"
entry_sound = 0
TOML
"$LUMAPACK" build render.toml -o render.scr >/dev/null

probe() {  # $1: file, $2: entries; one value per line
  ffprobe -v error -of default=noprint_wrappers=1:nokey=1 -show_entries "$2" "$1"
}
frame_at() {  # $1: video, $2: frame number, $3: picture written
  ffmpeg -v error -y -i "$1" -vf "select=eq(n\,$2)" -frames:v 1 "$3"
}
# The colour at x, y is within 24 of "R,G,B" in each channel (the encoding is lossy).
is_near() {
  awk -v got="$(pixel "$1" "$2" "$3")" -v want="$4" 'BEGIN {
    split(got, g, ","); split(want, w, ",")
    for (i = 1; i <= 3; i++) if (g[i] - w[i] > 24 || w[i] - g[i] > 24) exit 1
  }'
}
expect_near() {
  is_near "$@" || fail "pixel $2,$3 of $(basename "$1") is $(pixel "$1" "$2" "$3"), expected about $4"
}
mean_difference() {  # of two pictures, 0 (same) to 1
  { compare -metric MAE "$1" "$2" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'
}

# --- The file: one pass over three items at 320 x 240, 30 frames a second.
"$LUMAPACK" render render.scr -o show.mp4 --size 320x240 --json >summary.json || fail "the render failed"
[ "$(probe show.mp4 stream=codec_name | tr '\n' ' ')" = "h264 aac " ] || fail "streams: $(probe show.mp4 stream=codec_name)"
[ "$(probe show.mp4 stream=width,height | sed -n 1,2p | tr '\n' ' ')" = "320 240 " ] || fail "size: $(probe show.mp4 stream=width,height)"
[ "$(probe show.mp4 stream=r_frame_rate | sed -n 1p)" = "30/1" ] || fail "rate: $(probe show.mp4 stream=r_frame_rate)"
[ "$(probe show.mp4 format_tags=title)" = "Render Отпуск 東京" ] || fail "the video's title: $(probe show.mp4 format_tags=title)"
# Three items of a second each and two slides of 40 steps of 9 ms.
duration=$(probe show.mp4 format=duration)
awk -v d="$duration" 'BEGIN { exit !(d > 3.6 && d < 3.9) }' || fail "the video lasts $duration s"
frames=$(probe show.mp4 stream=nb_frames | sed -n 1p)
grep -q "\"frames\": $frames," summary.json || fail "the summary does not say $frames frames: $(cat summary.json)"
grep -q '"items": \[1, 2, 3\]' summary.json || fail "items shown: $(cat summary.json)"
sound=$(ffprobe -v error -select_streams a -of csv=p=0 -show_entries stream=duration show.mp4)
awk -v s="$sound" -v d="$duration" 'BEGIN { exit !(s > d - 0.05 && s < d + 0.05) }' \
  || fail "the sound lasts $sound s, the video $duration s"

# --- Pictures: the first item, the slide to the second, the second.
frame_at show.mp4 15 red.frame.png
expect_near red.frame.png 160 120 255,0,0
# Frame 35 (1.167 s) is the slide's 19th frame: it began at 1 s, each step 9 ms.
frame_at show.mp4 35 slide.frame.png
expect_near slide.frame.png 10 120 0,255,0
expect_near slide.frame.png 310 120 255,0,0
"$LUMAPACK" effect 5 --size 320x240 --steps 40 --out fx --old red.png --new lime.png >/dev/null
same=$(mean_difference slide.frame.png fx/frame-0019.png)
earlier=$(mean_difference slide.frame.png fx/frame-0015.png)
awk -v s="$same" -v e="$earlier" 'BEGIN { exit !(s < 0.02 && s < e / 2) }' \
  || fail "frame 35 differs from the effect's 19th frame by $same (from its 15th by $earlier)"
frame_at show.mp4 50 lime.frame.png
expect_near lime.frame.png 160 120 0,255,0

# --- The GIF moves: both of its colours fill the screen while it shows.
ffmpeg -v error -ss 2.8 -t 0.9 -i show.mp4 -vf fps=10 gif-%02d.png
colours=$(for f in gif-*.png; do pixel "$f" 160 120; echo; done | sort -u | tr '\n' ' ')
for colour in "255,0,0" "0,0,255"; do
  for f in gif-*.png; do is_near "$f" 160 120 "$colour" && continue 2; done
  fail "the GIF did not show $colour; colours seen: $colours"
done

# --- Sound: the melodies in order, then silence, then the entry sound as the
# third item comes.
ffmpeg -v error -i show.mp4 -vn -f s16le -ac 2 -ar 44100 sound.pcm
heard=$("$BUILD/tests/e2e/pcm_sounds" sound.pcm 440 660 880)
case "$heard" in
  "440 660 silence 880"*) ;;
  *) fail "the sound track holds: $heard" ;;
esac

# --- Muted: no sound stream at all. WebM: VP9 and Opus.
"$LUMAPACK" render render.scr -o muted.mp4 --size 320x240 --seconds 1 --mute >/dev/null || fail "muted render failed"
[ "$(probe muted.mp4 stream=codec_name | tr '\n' ' ')" = "h264 " ] || fail "muted streams: $(probe muted.mp4 stream=codec_name)"
"$LUMAPACK" render render.scr -o show.webm --size 320x240 --seconds 1 --fps 60 >/dev/null || fail "webm render failed"
[ "$(probe show.webm stream=codec_name | tr '\n' ' ')" = "vp9 opus " ] || fail "webm streams: $(probe show.webm stream=codec_name)"
[ "$(probe show.webm stream=r_frame_rate | sed -n 1p)" = "60/1" ] || fail "webm rate: $(probe show.webm stream=r_frame_rate)"

# --- A seed repeats the random order; another seed gives another.
order() {  # $1: seed
  "$LUMAPACK" render render.scr -o "order-$1.mp4" --size 64x48 --order random --items 9 --seed "$1" --json \
    | tr -d '\n ' | sed 's/.*"items":\[\([0-9,]*\)\].*/\1/'
}
first=$(order 7) second=$(order 7) other=$(order 8)
[ "$first" = "$second" ] || fail "seed 7 gave $first, then $second"
[ "$first" != "$other" ] || fail "seeds 7 and 8 both gave $first"
[ "$(ffmpeg -v error -i order-7.mp4 -f framemd5 - | md5sum)" = "$(ffmpeg -v error -i order-7.mp4 -f framemd5 - | md5sum)" ]
case ",$first," in *,1,*) ;; *) fail "random order without item 1: $first" ;; esac

# --- A video item plays through, its sound with it, and the next item
# follows its end; a Flash movie is left out with a note and takes no time.
ffmpeg -v error -f lavfi -i color=c=blue:size=64x48:rate=25 -f lavfi -i sine=f=880:d=1.5 -t 1.5 \
  -c:v libx264 -pix_fmt yuv420p -c:a aac clip.mp4
"$BUILD/tests/e2e/make_swf" movie.swf 200 100 10 ff8000 5 800080 stop zlib
cat >video.toml <<'TOML'
title = "Video"
[defaults]
stretch = 1
seconds = 1
effects = []
[[items]]
file = "red.png"
[[items]]
file = "movie.swf"
[[items]]
file = "clip.mp4"
[[items]]
file = "lime.png"
TOML
"$LUMAPACK" build video.toml -o video.scr >/dev/null
"$LUMAPACK" render video.scr -o video.mp4 --size 320x240 --json >video.json 2>video.err || fail "the video render failed"
grep -q "note: item 2 is a Flash movie" video.err || fail "no note of the Flash movie: $(cat video.err)"
grep -q '"items": \[1, 3, 4\]' video.json || fail "items shown: $(cat video.json)"
duration=$(probe video.mp4 format=duration)
awk -v d="$duration" 'BEGIN { exit !(d > 3.45 && d < 3.6) }' || fail "red, the clip and lime last $duration s"
frame_at video.mp4 51 clip.frame.png
expect_near clip.frame.png 160 120 0,0,255
frame_at video.mp4 80 after.frame.png
expect_near after.frame.png 160 120 0,255,0
ffmpeg -v error -i video.mp4 -vn -f s16le -ac 2 -ar 44100 video.pcm
heard=$("$BUILD/tests/e2e/pcm_sounds" video.pcm 880)
[ "$heard" = "silence 880 silence" ] || fail "the clip's sound track holds: $heard"

# --- A clip of the render's own size is converted without the scaler, also
# when its panel is one pixel larger (fitted, stretch 0): its colours come out
# as the scaled clip's do (red and blue in place), to the panel's corners.
ffmpeg -v error -f lavfi -i color=c=0xFF8020:size=320x240:rate=25 -t 1 -c:v libx264 -pix_fmt yuv420p orange.mp4
for stretch in 1 0; do
  printf 'title = "Own Size"\n[defaults]\nstretch = %s\n[[items]]\nfile = "orange.mp4"\n' "$stretch" >own.toml
  "$LUMAPACK" build own.toml -o own.scr >/dev/null
  "$LUMAPACK" render own.scr -o own.mp4 --size 320x240 --items 1 >/dev/null 2>&1 || fail "the own-size render failed"
  frame_at own.mp4 10 own.frame.png
  for point in "160 120" "2 2" "317 237"; do expect_near own.frame.png $point 255,128,32; done
done

# --- A still item is the show's own screen: the same package shown on an X
# server of the render's size and rendered, composed alike (picture, caption,
# logo, gradient). The caption names a font with hinting of its own: the X
# server's and the render's font engines hint fonts without it (Noto, which
# fontconfig may give for Verdana) a pixel apart here and there.
convert -size 160x100 gradient:orange-purple photo.jpg
convert -size 24x24 xc:yellow logo.png
cat >still.toml <<'TOML'
title = "Still"
[defaults]
seconds = 60
[background]
color = "#203040"
color2 = "#806020"
gradient_style = 2
[logo]
file = "logo.png"
position = 4
[[items]]
file = "photo.jpg"
[items.caption]
text = "A caption"
font = "DejaVu Sans"
size = 14
position = 5
offset_y = 20
TOML
"$LUMAPACK" build still.toml -o still.scr >/dev/null
"$LUMAPACK" render still.scr -o still.mp4 --size 320x240 --seconds 1 --mute >/dev/null || fail "the still render failed"
frame_at still.mp4 15 still.frame.png
start_xvfb 320x240x24
./still.scr /s &
pid=$!
wait_for_window '^Still$' >/dev/null
sleep 1
import -window root still.screen.png
xdotool key space
wait_for_exit "$pid" 5
unset DISPLAY
# Pixels more than 10 % apart: a few at sharp edges, from the encoding.
differing=$({ compare -metric AE -fuzz 10% still.frame.png still.screen.png null: 2>&1 || true; })
[ "$differing" -lt 50 ] || fail "$differing pixels of the rendered still differ from the show's screen"

# --- Bad input: a clear message, a non-zero status, nothing left behind,
# and an output already there left as it was.
head -c 3000 render.scr >damaged.scr
echo "an older file" >kept.mp4
mkdir out
cases=(
  "damaged.scr|-o out/a.mp4|holds no valid package"
  "red.png|-o out/a.mp4|holds no valid package"
  "missing.scr|-o out/a.mp4|cannot open"
  "render.scr|-o red.png/a.mp4|cannot write"
  "render.scr|-o out/a.avi|.mp4 (H.264 and AAC) or .webm"
  "render.scr|-o out/a.mp4 --size 321x240|even"
  "render.scr|-o out/a.mp4 --size 8192x8192|between 1x1 and 4096x4096"
  "render.scr|-o out/a.mp4 --size 4096x4096|as many pixels as 4096x2160"
  "render.scr|-o out/a.mp4 --seconds 1e-9|at least one frame"
  "render.scr|-o out/a.mp4 --seconds 0.02 --fps 30|at least one frame"
  "render.scr|-o out/folder.mp4 --seconds 3000|it is a folder"
  "render.scr|-o out/a.mp4 --items 2 --seconds 3|not both"
  "render.scr|-o out/a.mp4 --preset turbo|--preset is one of"
  "render.scr|-o out/a.mp4 --crf 60|--crf runs from 0 to 51"
  "render.scr|-o out/a.mp4 --order backwards|--order is"
  "render.scr|-o out/a.mp4 --seed -3|--seed must be"
  "damaged.scr|-o kept.mp4|holds no valid package"
)
for case in "${cases[@]}"; do
  IFS='|' read -r package arguments expected <<<"$case"
  [[ $arguments == *folder.mp4* ]] && mkdir out/folder.mp4
  status=0
  # shellcheck disable=SC2086
  "$LUMAPACK" render "$package" $arguments >out.txt 2>err.txt || status=$?
  [ "$status" != 0 ] || fail "render $package $arguments succeeded"
  grep -qF -- "$expected" err.txt || fail "render $package $arguments said: $(cat err.txt)"
  rmdir out/folder.mp4 2>/dev/null || true
  [ -z "$(ls -A out)" ] || fail "render $package $arguments left: $(ls -A out)"
done
[ "$(cat kept.mp4)" = "an older file" ] || fail "a failed render changed the output already there"
ls -a | grep -q partial && fail "a partial file was left: $(ls -a | grep partial)"

# Ended by SIGTERM while it writes: no output, no partial file.
"$LUMAPACK" render render.scr -o out/long.mp4 --size 320x240 --seconds 3000 >/dev/null 2>&1 &
pid=$!
for _ in $(seq 50); do ls -a out | grep -q partial && break; sleep 0.1; done
sleep 0.5
kill -TERM "$pid"
wait_for_exit "$pid" 30
[ -z "$(ls -A out)" ] || fail "SIGTERM left: $(ls -A out)"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
echo "PASS"
