# SPDX-License-Identifier: GPL-3.0-or-later
# Flash items: a movie plays in its panel, placed by its header's frame size
# over the background, through the helper player; a movie that plays until
# its end (-1) hands over to the next item when its timeline stops; one of
# -2 stays although it stopped; a damaged movie is skipped; a show without
# Flash movies never starts the helper.
source "$(dirname "$0")/lib.sh"

setup_show
# 200 x 100 stages at 10 frames a second: orange for 5 frames, then purple,
# where the timeline stops (or loops round).
"$BUILD/tests/e2e/make_swf" stops.swf 200 100 10 ff8000 5 800080 stop zlib
"$BUILD/tests/e2e/make_swf" loops.swf 200 100 10 ff8000 5 800080 loop lzma
# An ActionScript 3 movie cannot be watched frame by frame: it is taken to
# end after one pass of its frames (10 at 10 a second), though it loops.
"$BUILD/tests/e2e/make_swf" as3.swf 200 100 10 ffff00 9 00ffff loop plain as3
printf 'XWS\x08\x20\x00\x00\x00 not a movie at all, but long enough' >damaged.swf

wait_until() {  # $1: pattern of watch.log, $2: seconds
  for ((tick = 0; tick < $2 * 10; tick++)); do grep -q "$1" watch.log && return 0; sleep 0.1; done
  return 1
}

build() {  # $1: output, $2: "file:seconds" items, $3: extra lines for [defaults]
  cat >flash.toml <<TOML
title = "Flash"
[defaults]
seconds = ${SETTING_SECONDS:-60}
stretch = 2
effects = []
${3:-}
[background]
color = "#336699"
color2 = "#336699"
TOML
  for item in $2; do printf '[[items]]\nfile = "%s"\nseconds = %s\n' "${item%%:*}" "${item#*:}" >>flash.toml; done
  "$BUILD/lumapack" build flash.toml -o "$1" >/dev/null
}

# -1: the movie plays centred in a 201 x 101 panel at (220, 190) of the
# 640 x 480 screen, turns purple and stops; the ActionScript 3 movie plays
# for the display time setting; blue follows well before the minute an item shows.
SETTING_SECONDS=4 build ends.scr "red.png:1 stops.swf:-1 as3.swf:-1 blue.png:0" 'exit_mouse_move = false'
./ends.scr /s &
pid=$!
wait_for_window '^Flash$' >/dev/null
watch_pixels 40 320,240 221,191 218,188
helper=
for ((tick = 0; tick < 50; tick++)); do helper=$(pgrep -P "$pid" -f lumaflash || true); [ -n "$helper" ] && break; sleep 0.1; done
[ -n "$helper" ] || fail "the show started no Flash helper"
wait_until " 0,0,255 " 40 || fail "the next item never followed the movies: $(cat watch.log)"
kill -TERM "$pid"
wait_for_exit "$pid" 5
kill "$WATCH_PID" 2>/dev/null || true
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
grep -Eq " 255,128,0 51,102,153$" watch.log ||
  fail "the movie's first frames never filled its panel over the background: $(cat watch.log)"
grep -Eq " 128,0,128 51,102,153$" watch.log || fail "the movie never reached its last frame: $(cat watch.log)"
# Before the movie's first frame (orange at either point of the panel) its
# panel shows nothing but the background: never the web view's first frames
# of its own (white, then black).
before=$(awk '$2 == "255,128,0" || $3 == "255,128,0" { exit }
              { for (i = 2; i <= 3; i++) if ($i == "255,255,255" || ($i == "0,0,0" && shown)) print }
              $2 == "51,102,153" { shown = 1 }' watch.log)
[ -z "$before" ] || fail "the panel showed other colours before the movie's first frame: $before"
grep -Eq " 255,255,0 51,102,153$" watch.log || fail "the ActionScript 3 movie never played: $(cat watch.log)"
# The movie that follows never shows the last frame of the one before:
# once the purple of the first has gone, it does not come back.
awk '$2 == "128,0,128" && !gone { purple = 1 } purple && $2 != "128,0,128" { gone = 1 }
     gone && $2 == "128,0,128" { back = 1 } END { exit back }' watch.log ||
  fail "the last frame of the movie before came back: $(cat watch.log)"
# About the display time setting (4 s from its start; its own pass is 1 s), then
# left: not kept for the player's load timeout of 20 s or the whole day.
awk '$3 == "255,255,0" && !yellow { yellow = $1 } $2 == "0,0,255" && !blue { blue = $1 }
     END { exit !(yellow && blue - yellow >= 3000 && blue - yellow < 10000) }' watch.log ||
  fail "the ActionScript 3 movie did not stay the display time and no longer: $(cat watch.log)"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
kill -0 "$helper" 2>/dev/null && fail "the Flash helper outlived the show"

# A movie of 2 s (20 frames at 10 a second) that stops on its last frame,
# shown until its end: the picture after it follows within 3 s of the stop
# (its purple last frame; the watch may miss those few frames, then 1.9 s
# after its first orange one), long before the display time setting of 20 s.
"$BUILD/tests/e2e/make_swf" stops_late.swf 200 100 10 ff8000 19 800080 stop zlib
SETTING_SECONDS=20 build stopping.scr "red.png:1 stops_late.swf:-1 blue.png:0" 'exit_mouse_move = false'
./stopping.scr /s &
pid=$!
wait_for_window '^Flash$' >/dev/null
watch_pixels 40 320,240
wait_until " 0,0,255$" 30 || fail "the picture never followed the stopped movie: $(cat watch.log)"
kill -TERM "$pid"
wait_for_exit "$pid" 5
kill "$WATCH_PID" 2>/dev/null || true
awk '$2 == "255,128,0" && !orange { orange = $1 } $2 == "128,0,128" && !purple { purple = $1 }
     $2 == "0,0,255" && orange { blue = $1; exit }
     END { stop = purple ? purple : orange + 1900; exit !(blue && blue - stop < 3000) }' watch.log ||
  fail "the picture came more than 3 s after the movie stopped: $(cat watch.log)"

# -2: the movie stays although its timeline stopped; a looping movie with
# -1 stays too (it never stops); the damaged movie is skipped.
build stays.scr "red.png:1 damaged.swf:-1 stops.swf:-2 blue.png:0"
./stays.scr /s &
pid=$!
wait_for_window '^Flash$' >/dev/null
watch_pixels 60 320,240
wait_until " 128,0,128$" 40 || fail "the -2 movie never came after the damaged one: $(cat watch.log)"
sleep 3  # its timeline stopped long ago: a poll would have moved on
kill -TERM "$pid"
wait_for_exit "$pid" 5
kill "$WATCH_PID" 2>/dev/null || true
set -- $(grep -v " 0,0,0$" watch.log | tail -n 1)
[ "$2" = "128,0,128" ] || fail "the -2 movie was left: $(cat watch.log)"
build loops.scr "loops.swf:-1 blue.png:0"
./loops.scr /s &
pid=$!
wait_for_window '^Flash$' >/dev/null
watch_pixels 60 320,240
wait_until " 128,0,128$" 40 || fail "the looping movie never played: $(cat watch.log)"
sleep 3  # five loops
# The panel takes no input with exit on pointer movement: moving the pointer
# over the movie ends the show.
xdotool mousemove 320 240 sleep 0.3 mousemove 330 250
wait_for_exit "$pid" 5
kill "$WATCH_PID" 2>/dev/null || true
grep -q " 0,0,255$" watch.log && fail "the looping movie was left: $(cat watch.log)"
[ "$EXIT_STATUS" = 0 ] || fail "the pointer over the movie did not end the show ($EXIT_STATUS)"

# A show without Flash movies never starts the helper.
build plain.scr "red.png:0 blue.png:0"
./plain.scr /s &
pid=$!
wait_for_window '^Flash$' >/dev/null
sleep 1
pgrep -P "$pid" >/dev/null && fail "the show without Flash started a helper: $(pgrep -a -P "$pid")"
kill -TERM "$pid"
wait_for_exit "$pid" 5
echo "PASS"
