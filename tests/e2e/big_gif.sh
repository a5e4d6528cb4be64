# SPDX-License-Identifier: GPL-3.0-or-later
# A GIF of a few hundred kilobytes whose three frames are 10000 x 10000
# pixels each (100 megapixels, the most a picture may have): the show keeps
# about one canvas of them in memory, not several, and SIGTERM ends it with
# status 0 and its temporary folder gone whatever it is doing meanwhile:
# reading the first frame, drawing later ones, or showing them.
source "$(dirname "$0")/lib.sh"

setup_show
"$BUILD/tests/e2e/make_gif" big.gif 10000 10000 3
cat >big.toml <<'TOML'
title = "Big"
[defaults]
seconds = 30
stretch = 0
effects = []
[[items]]
file = "big.gif"
[[items]]
file = "blue.png"
TOML
"$BUILD/lumapack" build big.toml -o big.scr >/dev/null

canvas_kb=$((10000 * 10000 * 4 / 1024))
for moment in 0.3 1 3 6; do
  ./big.scr /s &
  pid=$!
  sleep "$moment"
  peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid"
  wait_for_exit "$pid" 10
  [ "$EXIT_STATUS" = 0 ] || fail "SIGTERM $moment s into the show: status $EXIT_STATUS"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "SIGTERM $moment s into the show left: $(ls -A "$TMPDIR")"
  # Two canvases at most (the one composed and the one a frame restores)
  # and what the show needs besides.
  ((peak_kb < 2 * canvas_kb + 200 * 1024)) || fail "the show took $((peak_kb / 1024)) MB by $moment s"
done

# Meanwhile the GIF shows: its first frame, red, fills the screen.
./big.scr /s &
pid=$!
poll_pixel root 320 240 '255,0,0' 20 || fail "the GIF never showed"
kill -TERM "$pid"
wait_for_exit "$pid" 10
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"
echo "PASS"
