# SPDX-License-Identifier: GPL-3.0-or-later
# lumapack builds, inspects, extracts, installs and uninstalls, and lists the
# effects by name, on a machine without Qt and without any media library:
# they are hidden here in a private mount namespace (each library file
# covered by an empty one, so loading it fails). What draws is
# lumapack-render's: without it, `render` says so, and `build` that it could
# not decode the pictures.
source "$(dirname "$0")/lib.sh"

cd "$WORK"
convert -size 32x24 xc:red red.png
convert -size 32x24 xc:blue -loop 0 blue.gif
head -c 4000 /dev/urandom >clip.webm
printf 'MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\4\0\377\57\0' >tune.mid
cat >saver.toml <<TOML
title = "Alone"
[defaults]
effects = ["Crossfade", "zooms"]
stretch = "fit if larger"
[[items]]
file = "red.png"
[[items]]
file = "blue.gif"
[[items]]
file = "clip.webm"
[[melodies]]
file = "tune.mid"
TOML
mkdir -p bin home
cp "$BUILD/lumapack" "$BUILD/lumasaver" bin/  # no lumapack-render beside them

hidden=$(ldconfig -p |
  grep -E "lib(Qt6Core|Qt6Gui|Qt6Widgets|Qt6DBus|mpv|fluidsynth|avformat|avcodec|avutil|swscale|swresample|yuv|Xss|X11|xcb|pam|jpeg|gif|heif)\.so\.[0-9]+ " |
  awk '{print $NF}' | xargs -r realpath | sort -u)
[ "$(echo "$hidden" | wc -l)" -ge 15 ] || fail "too few libraries found to hide: $hidden"

cat >alone.sh <<SCRIPT
set -eu
for library in $(echo $hidden); do mount --bind /dev/null "\$library"; done
# Nothing else may show lumapack-render to the copy in bin/: neither the
# installed one nor the build's (a file no more).
mount -t tmpfs none /usr/libexec
mount --bind /dev/null "$BUILD/lumapack-render"
cd "$WORK"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
# The hiding works: a program that needs Qt cannot start.
if "$BUILD/lumasaver" --version >/dev/null 2>&1; then echo "lumasaver started without Qt"; exit 3; fi
bin/lumapack build saver.toml -o Alone.scr --engine bin/lumasaver >build.log 2>&1
bin/lumapack inspect Alone.scr >inspect.log 2>&1
bin/lumapack effects >effects.log 2>&1
bin/lumapack extract Alone.scr out >extract.log 2>&1
bin/lumapack install Alone.scr >install.log 2>&1
cmp Alone.scr "\$XDG_DATA_HOME/lumagrove/savers/Alone.scr" >>install.log 2>&1
bin/lumapack uninstall Alone.scr >uninstall.log 2>&1
[ ! -e "\$XDG_DATA_HOME/lumagrove/savers/Alone.scr" ] || echo "still installed" >>uninstall.log
status=0
bin/lumapack render Alone.scr -o alone.mp4 >render.log 2>&1 || status=\$?
echo "render \$status" >render.status
SCRIPT
if [ "$(id -u)" = 0 ]; then
  unshare --mount --propagation private bash alone.sh || fail "a command failed: $(tail -n 3 ./*.log 2>/dev/null)"
else
  unshare --mount --map-root-user --propagation private bash alone.sh ||
    fail "a command failed: $(tail -n 3 ./*.log 2>/dev/null)"
fi

grep -q "wrote Alone.scr (3 items)" build.log || fail "build: $(cat build.log)"
# lumapack-render decodes a build's pictures: without it the build says it could not.
grep -q "warning: the pictures were not decoded to check them: .*lumapack-render, which decodes them, cannot be started" \
  build.log || fail "build without lumapack-render: $(cat build.log)"
grep -q "ItemCount: 3" inspect.log || fail "inspect: $(cat inspect.log)"
grep -q "MelodyCount: 1" inspect.log || fail "inspect: $(cat inspect.log)"
grep -q 'default_effects: \[103 "Zoom In", .*, 114 "Quattro Zoom In", 115 "Crossfade"\]' inspect.log &&
  grep -q "DefaultStretch: 4" inspect.log || fail "inspect: $(cat inspect.log)"
[ "$(grep -c '^ *[0-9]\+  ' effects.log)" = 120 ] && grep -q '^115  Crossfade  *fades$' effects.log ||
  fail "effects: $(cat effects.log)"
for file in red.png blue.gif clip.webm tune.mid; do
  extracted=$(find out -type f -name "*.${file##*.}" | head -n 1)
  [ -n "$extracted" ] && cmp -s "$extracted" "$file" || fail "extract: $file not extracted as it was: $(ls -R out)"
done
grep -q "removed $WORK/home/.local/share/lumagrove/savers/Alone.scr" uninstall.log &&
  ! grep -q "still installed" uninstall.log || fail "uninstall: $(cat uninstall.log)"
grep -q "render 1" render.status || fail "render without lumapack-render: $(cat render.status render.log)"
grep -q "render needs /usr/libexec/lumagrove/lumapack-render, which cannot be started" render.log ||
  fail "render without lumapack-render: $(cat render.log)"
[ ! -e alone.mp4 ] || fail "render without lumapack-render left a file"
echo "PASS"
