# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages as a user meets them: built from this build with
# CPack, clean under lintian, installed with apt-get from the files (their
# dependencies are all present: nothing is fetched; apt 2.6 refuses local
# files with --no-download);
# /usr/bin/lumapack makes a screen saver from a folder outside the checkout,
# which runs from a third folder and finds the installed Flash helper (a
# picture and a Flash movie both appear); the man page is found; removing the
# packages leaves the machine as it was. Runs as root (as CI does), and only
# when the packages are not installed already.
source "$(dirname "$0")/lib.sh"

if [ "$(id -u)" != 0 ]; then echo "SKIP: installing packages needs root"; exit 0; fi
if dpkg-query -W -f='${Status}' lumagrove 2>/dev/null | grep -q "ok installed"; then
  echo "SKIP: lumagrove is installed already"
  exit 0
fi
grep -q '^CMAKE_INSTALL_PREFIX:PATH=/usr$' "$BUILD/CMakeCache.txt" ||
  { echo "SKIP: this build is made for another prefix than /usr"; exit 0; }

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/packages" >"$WORK/cpack.log" 2>&1 ||
  fail "CPack failed: $(cat "$WORK/cpack.log")"
debs=("$WORK/packages/lumagrove_"*.deb "$WORK/packages/lumagrove-flash_"*.deb "$WORK/packages/lumagrove-flash-player_"*.deb)
# The player's files are the same on every architecture, and only there.
[ "$(dpkg-deb -f "$WORK/packages/lumagrove-flash-player_"*.deb Architecture)" = all ] ||
  fail "the Flash player's files are not in a package of Architecture: all"
dpkg-deb -c "$WORK/packages/lumagrove-flash-player_"*.deb | grep -q "/usr/share/lumagrove/flash-player/ruffle.js$" ||
  fail "lumagrove-flash-player holds no player: $(dpkg-deb -c "$WORK/packages/lumagrove-flash-player_"*.deb)"
! dpkg-deb -c "$WORK/packages/lumagrove-flash_"*.deb | grep -q "/usr/share/lumagrove/" ||
  fail "lumagrove-flash still carries the player's files"
lintian -I "${debs[@]}" >"$WORK/lintian.log" 2>&1 || true
! grep -q "^E:" "$WORK/lintian.log" || fail "lintian found errors: $(cat "$WORK/lintian.log")"
# Hardened as Debian builds: every program bound at start with read-only
# relocations, and fortified where it calls what can be (lumaflash leaves
# all such calls to Qt: lintian's note on it is its known false positive).
! grep -Eq "hardening-no-(bindnow|relro)|hardening-no-fortify-functions .*/(lumasaver|lumapack|lumapack-render)\]|copyright-without-copyright-notice|no-copyright-file|binary-has-unneeded-section" \
  "$WORK/lintian.log" || fail "lintian: $(grep -E "hardening|copyright" "$WORK/lintian.log")"
dpkg-deb -f "$WORK/packages/lumagrove_"*.deb Depends | grep -q "qt6-image-formats-plugins" ||
  fail "lumagrove does not depend on Qt's image formats: $(dpkg-deb -f "$WORK/packages/lumagrove_"*.deb Depends)"
! dpkg-deb -f "$WORK/packages/lumagrove_"*.deb Depends | grep -Eq "libmpv2(,|$)" ||
  fail "a library is listed without its version: $(dpkg-deb -f "$WORK/packages/lumagrove_"*.deb Depends)"
# HEIC and AVIF pictures: the engine opens libheif by its SONAME, lumapack-render links it.
dpkg-deb -f "$WORK/packages/lumagrove_"*.deb Depends | grep -q "libheif1 (>= " ||
  fail "lumagrove does not depend on libheif: $(dpkg-deb -f "$WORK/packages/lumagrove_"*.deb Depends)"

remove_packages() {
  apt-get remove --purge -y -q lumagrove lumagrove-flash lumagrove-flash-player >/dev/null 2>&1 || true
}
trap 'remove_packages; cleanup' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${debs[@]}" >"$WORK/apt.log" 2>&1 ||
  fail "apt-get could not install the packages: $(cat "$WORK/apt.log")"
[ "$(/usr/bin/lumapack --version)" = "lumapack $(/usr/bin/lumasaver --version | cut -d' ' -f2)" ] ||
  fail "the installed programs do not tell their version"
[ "$(man -w lumapack 2>/dev/null)" = /usr/share/man/man1/lumapack.1.gz ] || fail "man -w lumapack: $(man -w lumapack 2>&1)"
[ -f /etc/pam.d/lumasaver ] || fail "no PAM service installed"

# A folder of a user's, a screen saver made in another, run from a third.
mkdir -p "$WORK/photos" "$WORK/made" "$WORK/elsewhere"
convert -size 64x48 xc:red "$WORK/photos/1 red.png"
"$BUILD/tests/e2e/make_swf" "$WORK/photos/2 movie.swf" 200 100 10 ff8000 5 800080 loop zlib
(cd "$WORK/made" && /usr/bin/lumapack build --from ../photos -o Holiday.scr >/dev/null) || fail "the build failed"
# The installed lumapack draws through the installed lumapack-render.
/usr/bin/lumapack effect 5 --size 32x24 --steps 4 --out "$WORK/effect" >/dev/null 2>"$WORK/effect.log" &&
  [ -f "$WORK/effect/frames.json" ] || fail "the installed lumapack effect failed: $(cat "$WORK/effect.log")"
mv "$WORK/made/Holiday.scr" "$WORK/elsewhere/"
start_xvfb 640x480x24
export XDG_CONFIG_HOME="$WORK/config" TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
cd "$WORK/elsewhere"
watch_pixels 30 320,240
./Holiday.scr /s 2>"$WORK/show.log" &
pid=$!
for ((tick = 0; tick < 250; tick++)); do grep -q " 255,128,0$" "$WORK/watch.log" && break; sleep 0.1; done
helper=$(pgrep -a -P "$pid" lumaflash | awk '{ print $2 }' || true)
kill -TERM "$pid"
wait_for_exit "$pid" 10
grep -q " 255,0,0$" "$WORK/watch.log" || fail "the picture never showed: $(cat "$WORK/watch.log" "$WORK/show.log")"
grep -q " 255,128,0$" "$WORK/watch.log" || fail "the Flash movie never showed: $(cat "$WORK/watch.log" "$WORK/show.log")"
[ "$helper" = /usr/libexec/lumagrove/lumaflash ] || fail "the show ran the Flash helper '$helper', not the installed one"

remove_packages
trap cleanup EXIT
[ ! -e /usr/bin/lumapack ] && [ ! -e /etc/pam.d/lumasaver ] && [ ! -e /usr/libexec/lumagrove ] &&
  [ ! -e /usr/share/lumagrove ] ||
  fail "removing the packages left files behind"
echo "PASS"
