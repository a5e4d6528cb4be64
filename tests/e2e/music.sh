# SPDX-License-Identifier: GPL-3.0-or-later
# A show with music: the package's melodies, MP3, Ogg, MIDI and WAV, play
# once each in their order while the items change, and an item's entry sound
# plays when it is shown; muted, nothing sounds and no sound file is copied
# out. The players write what they play to files of their own.
source "$(dirname "$0")/lib.sh"

setup_show
for tone in "a.mp3 440" "b.ogg 660" "d.wav 880" "e.wav 550"; do
  set -- $tone
  ffmpeg -v error -f lavfi -i "sine=f=$2:d=0.6" "$1"
done
# A MIDI melody: three piano notes.
printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\34\0\220\74\144\60\200\74\0\0\220\100\144\60\200\100\0\0\220\103\144\60\200\103\0\0\377\57\0' >c.mid

build() {  # $1: output, $2: extra lines for [defaults], $3: the item with the entry sound (lime.png)
  three_item_manifest music.toml Music "seconds = 1
loop = false
$2"
  cat >>music.toml <<'TOML'
[[melodies]]
file = "a.mp3"
[[melodies]]
file = "b.ogg"
[[melodies]]
file = "c.mid"
[[melodies]]
file = "d.wav"
[[entry_sounds]]
file = "e.wav"
TOML
  local with=${3:-lime.png}
  sed -i "0,/file = \"$with\"/s//file = \"$with\"\nentry_sound = 0/" music.toml
  "$BUILD/lumapack" build music.toml -o "$1" >/dev/null
}

play_for() {  # $1: program, $2: seconds; the players' output in $WORK/out
  rm -rf out && mkdir out
  LUMAGROVE_AUDIO_OUTPUT="file:$WORK/out" "$1" /s &
  local pid=$!
  wait_for_window '^Music$' >/dev/null
  sleep "$2"
  kill -TERM "$pid"
  wait_for_exit "$pid" 5
  [ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
}

build music.scr 'mute = false'
play_for ./music.scr 3
music=$("$BUILD/tests/e2e/pcm_sounds" out/music.pcm 440 660 880)
case "$music" in
  "440 660 other"*"880") ;;
  *) fail "the melodies played as: $music" ;;
esac
entry=$("$BUILD/tests/e2e/pcm_sounds" out/entry.pcm 550)
[ "$entry" = 550 ] || fail "the entry sound played as: $entry"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"

# The first item's entry sound plays too, though the sound players are made
# only once that item is on the screen.
build first.scr 'mute = false' red.png
play_for ./first.scr 2
entry=$("$BUILD/tests/e2e/pcm_sounds" out/entry.pcm 550)
[ "$entry" = 550 ] || fail "the first item's entry sound played as: $entry"

# Muted: no player writes anything, and nothing is copied out while it runs.
build muted.scr 'mute = true'
rm -rf out && mkdir out
LUMAGROVE_AUDIO_OUTPUT="file:$WORK/out" ./muted.scr /s &
pid=$!
wait_for_window '^Music$' >/dev/null
sleep 2.5
copied=$(find "$TMPDIR" -name 'SSS*' | wc -l)
kill -TERM "$pid"
wait_for_exit "$pid" 5
[ "$copied" = 0 ] || fail "a muted show copied out sound files"
[ -z "$(ls -A out)" ] || fail "a muted show played: $(ls out)"
# To the sound device, where there is no sound server to be found (none runs
# for the test) and perhaps no card: the show runs silent, and the sound
# libraries say nothing of it on stderr.
./music.scr /s 2>device.log &
pid=$!
wait_for_window '^Music$' >/dev/null
sleep 2.5
kill -TERM "$pid"
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the silent show ended with status $EXIT_STATUS"
! grep -E '^ALSA lib|pw\.|\[E\]|\[W\]' device.log || fail "the sound libraries printed: $(cat device.log)"
echo "PASS"
