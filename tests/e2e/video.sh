# SPDX-License-Identifier: GPL-3.0-or-later
# Video items: a clip plays inside its panel, placed by the size mode over
# the background, and the next item follows its end; the only item of a show
# plays round and round; MuteVideo silences the clip while the music goes on.
source "$(dirname "$0")/lib.sh"

setup_show
# A clip of solid green with a tone, two seconds, and a melody.
ffmpeg -v error -f lavfi -i color=c=0x00ff00:size=320x240:rate=25 -f lavfi -i sine=f=660:d=2 -t 2 \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest clip.mp4
ffmpeg -v error -f lavfi -i sine=f=440:d=10 melody.ogg

build() {  # $1: output, $2: items, $3: extra lines for [defaults]
  cat >video.toml <<TOML
title = "Video"
mute_video = ${MUTE_VIDEO:-false}
[defaults]
seconds = 60
stretch = 2
$3
[background]
color = "#336699"
color2 = "#336699"
[[melodies]]
file = "melody.ogg"
TOML
  for item in $2; do printf '[[items]]\nfile = "%s"\n' "$item" >>video.toml; done
  "$BUILD/lumapack" build video.toml -o "$1" >/dev/null
}

close_is() {  # $1: "R,G,B" expected, $2: got; colours of a video are near, not exact
  awk -v want="$1" -v got="$2" 'BEGIN {
    split(want, w, ","); split(got, g, ",");
    for (i = 1; i <= 3; i++) if (w[i] - g[i] > 40 || g[i] - w[i] > 40) exit 1 }'
}

# The clip, then blue: the clip plays centred in a 321 x 241 panel at
# (160, 120) of the 640 x 480 screen; blue follows at once at its end,
# long before the minute an item shows.
mkdir out
build clip.scr "clip.mp4 blue.png" 'effects = []'
LUMAGROVE_AUDIO_OUTPUT="file:$WORK/out" ./clip.scr /s &
pid=$!
wait_for_window '^Video$' >/dev/null
watch_pixels 6 320,240 165,125 158,118 480,360
wait "$WATCH_PID"
kill -TERM "$pid"
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
# While the clip plays: green inside the panel, the background outside it.
# (The panel is black for the moment before the clip's first picture.)
playing=$(awk '{ split($2, c, ",") } c[2] > 200 && c[1] < 60 && c[3] < 60 { print; exit }' watch.log)
[ -n "$playing" ] || fail "the clip never showed: $(cat watch.log)"
set -- $playing
close_is 0,255,0 "$3" || fail "the panel's top left corner shows $3, not the clip"
[ "$4" = "51,102,153" ] || fail "just outside the panel shows $4, not the background"
# Then blue, at once after the clip's two seconds.
set -- $(tail -n 1 watch.log)
[ "$2" = "0,0,255" ] || fail "the next item did not follow the clip: $(tail -n 3 watch.log)"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"

# The only item: the clip repeats without a break.
build only.scr "clip.mp4" 'effects = []'
./only.scr /s &
pid=$!
wait_for_window '^Video$' >/dev/null
sleep 5
import -window root -crop 1x1+320+240 shot.png 2>/dev/null
close_is 0,255,0 "$(pixel shot.png 0 0)" || fail "the single clip stopped: $(pixel shot.png 0 0)"
# The panel takes no input: moving the pointer over the clip ends the show.
xdotool mousemove 320 240 sleep 0.3 mousemove 330 250
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the pointer over the clip did not end the show ($EXIT_STATUS)"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"

# MuteVideo: the clip's tone is not heard; the melody goes on.
MUTE_VIDEO=true build muted.scr "clip.mp4 blue.png" 'effects = []'
rm -rf out && mkdir out
LUMAGROVE_AUDIO_OUTPUT="file:$WORK/out" ./muted.scr /s &
pid=$!
wait_for_window '^Video$' >/dev/null
sleep 3
kill -TERM "$pid"
wait_for_exit "$pid" 5
video=$("$BUILD/tests/e2e/pcm_sounds" out/video.pcm 660)
case "$video" in *660*) fail "the muted clip was heard: $video" ;; esac
music=$("$BUILD/tests/e2e/pcm_sounds" out/music.pcm 440)
case "$music" in 440*) ;; *) fail "the music did not play: $music" ;; esac
# A phone's portrait clip, stored on its side (left red, right blue) with a
# quarter turn in its display matrix: its 81 x 161 panel stands upright at
# (280, 160), blue above red as the player turns it, the background beside it.
ffmpeg -v error -f lavfi -i color=c=red:size=80x80:rate=25 -f lavfi -i color=c=blue:size=80x80:rate=25 \
  -filter_complex hstack -t 3 -c:v libx264 -pix_fmt yuv420p stored.mp4
ffmpeg -v error -i stored.mp4 -c copy -metadata:s:v:0 rotate=90 portrait.mp4
build portrait.scr "portrait.mp4" 'effects = []'
./portrait.scr /s &
pid=$!
wait_for_window '^Video$' >/dev/null
watch_pixels 4 320,180 320,300 250,240
wait "$WATCH_PID"
kill -TERM "$pid"
wait_for_exit "$pid" 5
upright=$(awk '{ split($2, a, ","); split($3, b, ",") } a[3] > 200 && a[1] < 60 && b[1] > 200 && b[3] < 60 { print; exit }' watch.log)
[ -n "$upright" ] || fail "the portrait clip never stood upright in its panel: $(tail -n 5 watch.log)"
set -- $upright
[ "$4" = "51,102,153" ] || fail "beside the portrait clip's panel shows $4, not the background"

echo "PASS"
