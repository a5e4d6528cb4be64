# SPDX-License-Identifier: GPL-3.0-or-later
# Preview mode: a 152 x 112 child inside the host's window showing the
# package's preview bitmap stretched; it ends when the host's window goes.
source "$(dirname "$0")/lib.sh"

convert -size 19x14 xc:'#FF0000' BMP3:"$WORK/preview.bmp"
make_package "$WORK/with-preview.scr" 'preview = "preview.bmp"'
make_package "$WORK/without-preview.scr" ''
start_xvfb 640x480x24

preview_in_host() {  # $1: saver; $2: expected colour inside the preview
  "$BUILD/tests/e2e/host_window" >"$WORK/host.id" &
  local host_pid=$!
  wait_for_window '^Preview Host$' >/dev/null
  local host
  host=$(head -n 1 "$WORK/host.id")
  "$1" /p "$host" &
  local pid=$!
  poll_pixel "$host" 2 2 "$2" || true  # the checks below say what it shows
  cp "$WORK/poll.png" "$WORK/host.png"
  expect_pixel "$WORK/host.png" 2 2 "$2"
  expect_pixel "$WORK/host.png" 150 110 "$2"
  expect_pixel "$WORK/host.png" 153 113 "0,192,0"   # the host's own colour just outside
  expect_pixel "$WORK/host.png" 299 199 "0,192,0"
  kill "$host_pid"
  wait "$host_pid" 2>/dev/null || true
  wait_for_exit "$pid" 5
  [ "$EXIT_STATUS" = 0 ] || fail "preview ended with status $EXIT_STATUS"
}

preview_in_host "$WORK/with-preview.scr" "255,0,0"
preview_in_host "$WORK/without-preview.scr" "0,0,0"

# A host id that is no number: a preview without a host, ended from outside.
"$WORK/with-preview.scr" /p abc &
pid=$!
sleep 1
kill -0 "$pid" || fail "preview without a host ended by itself"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "PASS"
