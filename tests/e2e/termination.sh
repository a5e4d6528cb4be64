# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM ends the program in every state: while the start-up's message box
# waits for a click nobody gives, and, within a bounded time, even when the
# main thread is blocked. The private temporary folder goes in every case.
source "$(dirname "$0")/lib.sh"

start_xvfb 640x480x24
export XDG_CONFIG_HOME="$WORK/config" TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
cd "$WORK"
head -c 5000 /dev/urandom >corrupt.scr

# The damaged package's message box, in show and in configuration mode.
for mode in /s /c; do
  "$BUILD/lumasaver" --package corrupt.scr $mode 2>/dev/null &
  pid=$!
  wait_for_window '^Screen Saver$' >/dev/null
  kill -TERM "$pid"
  wait_for_exit "$pid" 3
  [ "$EXIT_STATUS" -ne 0 ] || fail "$mode: a damaged package ended with status 0"
  no_window_named '^Screen Saver$'
done

# The show's close waits for the browser that opens the exit link; this one
# never returns. A signal then still ends the program, after the grace time.
mkdir bin
printf '#!/bin/sh\necho $$ >"%s/browser.pid"\nexec sleep 60\n' "$WORK" >bin/xdg-open
chmod +x bin/xdg-open
convert -size 32x24 xc:red red.png
cat >stuck.toml <<'TOML'
title = "Stuck"
exit_link = "https://example.invalid/"
[[items]]
file = "red.png"
TOML
"$BUILD/lumapack" build stuck.toml -o stuck.scr >/dev/null
PATH="$WORK/bin:$PATH" ./stuck.scr /s &
pid=$!
wait_for_window '^Stuck$' >/dev/null
xdotool key x
for _ in $(seq 50); do [ -s browser.pid ] && break; sleep 0.1; done
[ -s browser.pid ] || fail "the exit link was not opened"
kill -0 "$pid" 2>/dev/null || fail "the show did not wait for the browser"
# The stand-in browser must not outlive the test.
trap 'kill "$(cat "$WORK/browser.pid" 2>/dev/null)" 2>/dev/null; cleanup' EXIT
kill -TERM "$pid"
for _ in $(seq 80); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  grep -E '^(State|SigPnd|ShdPnd|SigBlk|SigCgt)' "/proc/$pid/status" >&2 || true
  cat "/proc/$pid/wchan" >&2 2>/dev/null || true
fi
wait_for_exit "$pid" 9
[ "$EXIT_STATUS" = 1 ] || fail "a blocked close ended with status $EXIT_STATUS"
kill "$(cat browser.pid)" 2>/dev/null || true
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
echo "PASS"
