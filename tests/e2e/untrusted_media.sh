# SPDX-License-Identifier: GPL-3.0-or-later
# A package is untrusted: a melody or a clip whose bytes are really a list of
# other files or addresses (an M3U or HLS list, an mpv EDL text in front of a
# real clip, a ZIP archive) plays only what the package stores. No request
# reaches a listener on 127.0.0.1, no yt-dlp runs, no picture of the user's
# shows, and the show goes on; the render mixes in no outside sound.
source "$(dirname "$0")/lib.sh"

setup_show
"$BUILD/tests/e2e/request_trap" "$WORK/requests.log" >port &
SERVER_PIDS+=($!)
for ((tick = 0; tick < 50; tick++)); do [ -s port ] && break; sleep 0.1; done
PORT=$(cat port)
[ -n "$PORT" ] || fail "the listener did not start"
# A stand-in yt-dlp first on PATH that notes every run.
mkdir bin
printf '#!/bin/sh\necho "$@" >>"%s/yt-dlp.log"\n' "$WORK" >bin/yt-dlp
chmod +x bin/yt-dlp
# The user's own pictures, magenta, which must never show.
mkdir outside
convert -size 64x64 xc:magenta outside/secret.png
cp outside/secret.png outside/other.png
# A real clip, plain green, that FFmpeg finds in each polyglot file.
ffmpeg -v error -f lavfi -i color=c=green:size=16x16:rate=25 -t 2 -c:v mpeg2video -f mpegts clip.ts
ffmpeg -v error -f lavfi -i sine=f=1000:d=5 loud.mp3

# An mpv EDL naming $1, followed by the clip inside its title (so that mpv
# takes the whole file as one edit list while FFmpeg finds the clip in it).
edl_clip() {
  printf '# mpv EDL v0\n%s,title=%%%d%%' "$1" "$(stat -c %s clip.ts)"
  cat clip.ts
  printf '\n'
}

build() {  # $1: output, $2: the first item's file; red follows it; $3: extra top-level lines
  cat >untrusted.toml <<TOML
title = "Untrusted"
${3:-}
[defaults]
seconds = 30
stretch = 1
mute = false
effects = []
[[items]]
file = "$2"
[[items]]
file = "red.png"
TOML
  "$BUILD/lumapack" build untrusted.toml -o "$1" >/dev/null
}

# Runs the show $1 for $2 seconds, watching the middle of the screen; ends it
# with SIGTERM and expects status 0 and nothing fetched, run or shown.
run_show() {
  PATH="$WORK/bin:$PATH" "./$1" /s &
  local pid=$!
  wait_for_window '^Untrusted$' >/dev/null
  watch_pixels "$2" 320,240
  wait "$WATCH_PID"
  kill -TERM "$pid"
  wait_for_exit "$pid" 5
  [ "$EXIT_STATUS" = 0 ] || fail "$1: the show ended with status $EXIT_STATUS"
  [ ! -e requests.log ] || fail "$1: a request reached 127.0.0.1: $(cat requests.log)"
  [ ! -e yt-dlp.log ] || fail "$1: yt-dlp was run: $(cat yt-dlp.log)"
  ! grep -q '255,0,255' watch.log || fail "$1: a picture from outside the package showed"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$1: temporary files left: $(ls -A "$TMPDIR")"
}

# A melody that is an M3U list naming an address.
printf '#EXTM3U\nhttp://127.0.0.1:%s/tune.mp3\n' "$PORT" >list.mp3
build m3u.scr lime.png '[[melodies]]
file = "list.mp3"'
run_show m3u.scr 3

# Clips that are edit lists naming an address, a picture outside the package,
# and a pattern of the user's pictures.
edl_clip "http://127.0.0.1:$PORT/clip.ts" >address.mpg
edl_clip "$WORK/outside/secret.png" >file.mpg
edl_clip "mf://$WORK/outside/*.png" >pattern.mpg
for clip in address file pattern; do
  build "$clip.scr" "$clip.mpg"
  run_show "$clip.scr" 3
done

# A clip that is a ZIP archive of a clip: nothing plays from inside it, and
# the show goes on to red at once instead of standing still for good.
cp clip.ts inner.ts
zip -q -0 archive.zip inner.ts
mv archive.zip archive.mpg
build archive.scr archive.mpg
run_show archive.scr 4
grep -q ' 255,0,0$' watch.log || fail "the show stood still after the archive: $(cat watch.log)"

# The render: a melody that is an HLS list naming a loud sound outside the
# package mixes nothing in.
printf '#EXTM3U\n#EXT-X-TARGETDURATION:5\n#EXTINF:5,\n%s/loud.mp3\n#EXT-X-ENDLIST\n' "$WORK" >hls.mp3
build hls.scr lime.png '[[melodies]]
file = "hls.mp3"'
"$BUILD/lumapack" render hls.scr -o hls.mp4 --size 64x48 --seconds 2 2>/dev/null
loudest=$(ffmpeg -v info -i hls.mp4 -af volumedetect -f null - 2>&1 | sed -n 's/.*max_volume: \(-*[0-9.]*\) dB.*/\1/p')
[ -n "$loudest" ] || fail "the render wrote no sound track"
awk -v db="$loudest" 'BEGIN { exit !(db < -60) }' || fail "the render mixed in a sound from outside ($loudest dB)"
[ ! -e requests.log ] || fail "the render made a request: $(cat requests.log)"

echo "PASS"
