# SPDX-License-Identifier: GPL-3.0-or-later
# A screen saver may lie in a folder others can write to. What another user
# plants beside it never runs: a lumaflash there is never started (the
# build's helper plays the movie), Qt looks for no plug-in in that folder and
# reads no qt.conf there, and a lumapack-render beside a copy of lumapack
# never draws.
source "$(dirname "$0")/lib.sh"

setup_show
shared="$WORK/shared"
mkdir -p "$shared"
chmod 1777 "$shared"
"$BUILD/tests/e2e/make_swf" movie.swf 200 100 10 ff8000 5 800080 loop zlib
cat >planted.toml <<'TOML'
title = "Planted"
[defaults]
seconds = 30
effects = []
[[items]]
file = "red.png"
seconds = 1
[[items]]
file = "movie.swf"
TOML
"$BUILD/lumapack" build planted.toml -o "$shared/Planted.scr" >/dev/null

# What another user plants: programs that leave a mark when run, a qt.conf
# that sends Qt's plug-ins to the folder, and the folders Qt's plug-ins live in.
plant_program() {  # $1: path
  printf '#!/bin/sh\necho "$0 $*" >>"%s/ran.log"\nsleep 30\n' "$WORK" >"$1"
  chmod 755 "$1"
}
plant_program "$shared/lumaflash"
mkdir -p "$shared/flash-player" "$shared/plugins"
printf '[Paths]\nPrefix=%s\nPlugins=%s/plugins\n' "$shared" "$shared" >"$shared/qt.conf"
cp "$shared/qt.conf" "$shared/qt6.conf"
for kind in platforms imageformats styles platformthemes platforminputcontexts iconengines; do
  mkdir -p "$shared/$kind" "$shared/plugins/$kind"
done

cd "$shared"
QT_DEBUG_PLUGINS=1 ./Planted.scr /s 2>"$WORK/show.log" &
pid=$!
wait_for_window '^Planted$' >/dev/null
watch_pixels 15 320,240
helper=
for ((tick = 0; tick < 150; tick++)); do
  helper=$(pgrep -a -P "$pid" lumaflash | awk '{ print $2 }' || true)
  [ -n "$helper" ] && grep -q " 255,128,0$" "$WORK/watch.log" && break
  sleep 0.1
done
kill -TERM "$pid"
wait_for_exit "$pid" 10
cd "$WORK"
[ ! -e ran.log ] || fail "a planted program ran: $(cat ran.log)"
[ "$helper" = "$BUILD/lumaflash" ] || fail "the show ran the Flash helper '$helper', not the build's"
grep -q " 255,128,0$" watch.log || fail "the movie never played: $(tail -n 5 show.log)"
grep -q 'checking directory path "/usr/lib' show.log || fail "Qt's plug-in search was not seen: $(head -n 5 show.log)"
! grep -q "checking directory path \"$shared" show.log ||
  fail "Qt looked for plug-ins beside the screen saver: $(grep "$shared" show.log | head -n 3)"

# A copy of lumapack in the shared folder draws through the build's
# lumapack-render, never through one beside it.
cp "$BUILD/lumapack" "$shared/lumapack"
plant_program "$shared/lumapack-render"
"$shared/lumapack" effect 5 --size 32x24 --steps 4 --out "$WORK/effect" >/dev/null 2>effect.log ||
  fail "lumapack effect failed: $(cat effect.log)"
[ -f "$WORK/effect/frames.json" ] || fail "lumapack effect drew nothing"
[ ! -e ran.log ] || fail "a planted program ran: $(cat ran.log)"
echo "PASS"
