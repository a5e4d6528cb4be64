# SPDX-License-Identifier: GPL-3.0-or-later
# Two monitors: the show uses both, the items taking turns; when the second
# monitor is unplugged while the show runs, its window goes and the show goes
# on on the first, every item there. With two items taking turns on two
# monitors, each monitor keeps to one of them until the unplugging.
source "$(dirname "$0")/lib.sh"

# One 1280 x 480 screen seen as two monitors of 640 x 480 side by side.
setup_show 1280x480x24
"$BUILD/tests/e2e/randr_monitor" add left 640x480+0+0 screen
"$BUILD/tests/e2e/randr_monitor" add right 640x480+640+0
cat >two.toml <<TOML
title = "Two"
[defaults]
seconds = 1
stretch = 2
effects = []
[background]
color = "#336699"
color2 = "#336699"
TOML
for colour in red lime; do printf '[[items]]\nfile = "%s.png"\n' "$colour" >>two.toml; done
"$BUILD/lumapack" build two.toml -o two.scr >/dev/null

./two.scr /s &
pid=$!
wait_for_window '^Two$' >/dev/null
watch_pixels 14 320,240 960,240
windows_become() {  # $1: how many windows named Two are visible within 5 s
  for ((tick = 0; tick < 50; tick++)); do
    [ "$(xdotool search --onlyvisible --name '^Two$' 2>/dev/null | wc -l)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
windows_become 2 || fail "the show did not open a window on each monitor"
sleep 4
unplugged=$(watch_time)
"$BUILD/tests/e2e/randr_monitor" remove right
windows_become 1 || fail "the second monitor's window stayed"
kill -0 "$pid" || fail "the show ended with its second monitor"
wait "$WATCH_PID"
kill -TERM "$pid"
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the show ended with status $EXIT_STATUS"

# Before: red on the first monitor, lime on the second; after: both on the
# first.
before=$(awk -v t="$unplugged" '$1 < t' watch.log)
after=$(awk -v t="$unplugged" '$1 > t + 500' watch.log)
colours() {  # $1: lines of watch.log, $2: the column; the item colours seen
  awk -v c="$2" '$c != "51,102,153" && $c != "0,0,0" { print $c }' <<<"$1" | sort -u | tr '\n' ' '
}
[ "$(colours "$before" 2)" = "255,0,0 " ] || fail "the first monitor showed $(colours "$before" 2)before: $before"
# (The show's first item is shown on both at its start.)
[[ "$(colours "$before" 3)" = *0,255,0* ]] || fail "the second monitor showed $(colours "$before" 3)before: $before"
[ "$(colours "$after" 2)" = "0,255,0 255,0,0 " ] ||
  fail "the first monitor showed $(colours "$after" 2)after the unplugging: $after"
[ -z "$(ls -A "$TMPDIR")" ] || fail "temporary files left: $(ls -A "$TMPDIR")"
echo "PASS"
