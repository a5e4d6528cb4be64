# SPDX-License-Identifier: GPL-3.0-or-later
# The Flash helper never outlives the show nor floods it: killed, the show
# takes the helper and its web engine's processes with it within moments; a
# helper that sends bytes without line breaks is stopped and its movie
# skipped, so the next item follows at once.
source "$(dirname "$0")/lib.sh"

setup_show
"$BUILD/tests/e2e/make_swf" loops.swf 200 100 10 ff8000 5 800080 loop zlib

build() {  # $1: output, $2: the movie's seconds
  cat >flash.toml <<TOML
title = "Flash"
[defaults]
seconds = 60
stretch = 2
effects = []
[[items]]
file = "loops.swf"
seconds = $2
[[items]]
file = "red.png"
TOML
  "$BUILD/lumapack" build flash.toml -o "$1" >/dev/null
}

# The process $1 and all its descendants.
family() {
  local child
  echo "$1"
  for child in $(pgrep -P "$1"); do family "$child"; done
}
# How many of the processes $@ are still alive (zombies are gone).
alive() { ps -o stat= -p "$(echo "$@" | tr ' ' ,)" 2>/dev/null | grep -cv '^Z' || true; }

# Killed while the movie plays (it never ends by itself: -2).
build forever.scr -2
./forever.scr /s &
pid=$!
helper=
for ((tick = 0; tick < 100; tick++)); do helper=$(pgrep -P "$pid" -f lumaflash || true); [ -n "$helper" ] && break; sleep 0.1; done
[ -n "$helper" ] || fail "the show started no Flash helper"
poll_pixel root 320 240 '255,128,0|128,0,128' 20 || fail "the movie never played"
helpers=$(family "$helper")
[ "$(echo "$helpers" | wc -l)" -gt 2 ] || fail "the web engine never started: $helpers"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
for ((tick = 0; tick < 30; tick++)); do [ "$(alive $helpers)" = 0 ] && break; sleep 0.1; done
[ "$(alive $helpers)" = 0 ] || fail "processes of the Flash helper outlived the killed show: $(ps -o pid,stat,comm -p "$(echo $helpers | tr ' ' ,)")"

# A helper that floods the show: endless bytes, no line break.
mkdir -p flooding/flash-player
touch flooding/flash-player/ruffle.js
printf '#!/bin/sh\nexec tr "\\\\000" y </dev/zero\n' >flooding/lumaflash
chmod +x flooding/lumaflash
build flooded.scr -1
LUMAGROVE_FLASH_HELPER="$WORK/flooding/lumaflash" ./flooded.scr /s 2>flooded.log &
pid=$!
wait_for_window '^Flash$' >/dev/null
poll_pixel root 320 240 '255,0,0' 8 || fail "the movie of the flooding helper was not skipped"
pgrep -P "$pid" >/dev/null && fail "the flooding helper was not stopped: $(pgrep -a -P "$pid")"
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
kill -TERM "$pid"
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the flooded show ended with status $EXIT_STATUS"
((peak_kb < 300 * 1024)) || fail "the flooded show grew to $((peak_kb / 1024)) MB"
grep -q "Flash helper sent a line of over" flooded.log || fail "no word of the flooding helper: $(cat flooded.log)"
echo "PASS"
