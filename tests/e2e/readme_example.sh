# SPDX-License-Identifier: GPL-3.0-or-later
# README's first commands, a photo folder made a screen saver, run as they
# stand for a user whose folder ~/Pictures/Holiday holds photos: the screen
# saver is made, runs when tried, and is installed as XScreenSaver's only
# one. The manifest README shows is docs/example/my-saver.toml, word for
# word, and it builds as README says, from the files docs/example/make-files
# makes.
source "$(dirname "$0")/lib.sh"

top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$WORK"  # the files it writes stay in its scratch folder
awk '/^```toml/ { inside = 1; next } /^```/ { if (inside) exit } inside' "$top/README.md" >shown.toml
cmp -s shown.toml "$top/docs/example/my-saver.toml" ||
  fail "README's manifest and docs/example/my-saver.toml differ: $(diff shown.toml "$top/docs/example/my-saver.toml")"
"$top/docs/example/make-files" "$WORK/example" >/dev/null
"$BUILD/lumapack" build "$WORK/example/my-saver.toml" -o "$WORK/My Saver.scr" >build.log 2>&1 ||
  fail "the example does not build: $(cat build.log)"
! grep -q warning build.log || fail "the example builds with warnings: $(cat build.log)"
"$BUILD/lumapack" inspect "$WORK/My Saver.scr" | grep -q '^  title: "My Saver"$' || fail "the example's title is not there"

# The first block of commands, under "Your photo folder as a screen saver".
awk '/^## Your photo folder as a screen saver/ { section = 1; next } section && /^```sh/ { inside = 1; next }
     inside && /^```/ { exit } inside' "$top/README.md" >first.sh
[ -s first.sh ] || fail "README has no first commands"
export HOME="$WORK/home"
mkdir -p "$HOME/Pictures/Holiday" bin
for colour in red green blue; do convert -size 320x240 "xc:$colour" "$HOME/Pictures/Holiday/$colour.jpg"; done
ln -s "$BUILD/lumapack" bin/lumapack
mkdir first && cd first
PATH="$WORK/bin:$PATH" bash -e ../first.sh >../first.log 2>&1 || fail "README's first commands failed: $(cat ../first.log)"
[ -x Holiday.scr ] || fail "README's first commands made no Holiday.scr: $(cat ../first.log)"
grep -q "^mode:.*one" "$HOME/.xscreensaver" && grep -q "Holiday" "$HOME/.xscreensaver" ||
  fail "the screen saver is not XScreenSaver's only one: $(cat "$HOME/.xscreensaver")"
# "try it at once with ./Holiday.scr /s (a key or the mouse ends it)"
start_xvfb 640x480x24
export XDG_CONFIG_HOME="$WORK/config"
./Holiday.scr /s 2>../show.log &
pid=$!
wait_for_window '^Holiday$' >/dev/null
poll_pixel root 320 240 "25[0-5],[0-9],[0-9]|[0-9],1[2-3][0-9],[0-9]|[0-9],[0-9],25[0-5]" 10 || fail "the first photo never showed: $(cat ../show.log)"
xdotool key space
wait_for_exit "$pid" 5
[ "$EXIT_STATUS" = 0 ] || fail "the tried screen saver ended with status $EXIT_STATUS"
echo "PASS"
