# SPDX-License-Identifier: GPL-3.0-or-later
# lumapack install against a real XScreenSaver: the installed screen saver is
# listed in ~/.xscreensaver (the user's other entries kept), XScreenSaver runs
# it in its own window when asked, stops it on deactivation, and uninstall
# gives the file back as it was. XScreenSaver refuses to run as root: as
# root, the test runs it as a throwaway user it makes and removes.
source "$(dirname "$0")/lib.sh"
command -v xscreensaver >/dev/null || fail "xscreensaver is not installed (scripts/install-deps)"

start_xvfb 640x480x24
fixtures=$(cd "$(dirname "$0")/../lumapack/fixtures" && pwd)
throwaway_user xss
user=$RUN_USER home=$RUN_HOME
mkdir -p "$home/tmp"
as_user() {  # runs $1 through sh as the test's user, in its home
  local env="HOME='$home' TMPDIR='$home/tmp' DISPLAY='$DISPLAY' LUMAGROVE_AUDIO_OUTPUT=null XDG_RUNTIME_DIR='$home'"
  if [ "$user" = "$(id -un)" ]; then sh -c "cd '$home' && $env $1"; else su "$user" -s /bin/sh -c "cd '$home' && $env $1"; fi
}

cd "$home"
for colour in red lime blue; do convert -size 32x24 xc:$colour $colour.png; done
three_item_manifest saver.toml "My Saver" $'seconds = 1\neffects = []'
"$BUILD/lumapack" build saver.toml -o "My Saver.scr" >/dev/null
cp "$BUILD/lumapack" "$home/lumapack"
cp "$fixtures/xscreensaver" "$home/.xscreensaver"
[ "$user" = "$(id -un)" ] || chown -R "$user" "$home"

as_user "./lumapack install 'My Saver.scr'" >install.log || fail "install failed: $(cat install.log)"
grep -q '"My Saver"  '"$home"'/.local/share/lumagrove/savers/My-Saver.scr' .xscreensaver ||
  fail "not listed: $(cat .xscreensaver)"

as_user "xscreensaver -no-splash >xscreensaver.log 2>&1 &"
for ((tick = 0; tick < 150; tick++)); do as_user "xscreensaver-command -time" >/dev/null 2>&1 && break; sleep 0.2; done
as_user "xscreensaver-command -select 1" >/dev/null || fail "xscreensaver did not take the command: $(cat xscreensaver.log)"
shown=
for ((tick = 0; tick < 150; tick++)); do
  import -window root shot.png 2>/dev/null
  case "$(pixel shot.png 320 240)" in 255,0,0 | 0,255,0 | 0,0,255) shown=1; break ;; esac
  sleep 0.2
done
[ -n "$shown" ] || fail "XScreenSaver did not show our screen saver: $(pixel shot.png 320 240); $(cat xscreensaver.log)"
pgrep -u "$user" -f "My-Saver.scr" >/dev/null || fail "our screen saver is not what runs"

as_user "xscreensaver-command -deactivate" >/dev/null
for ((tick = 0; tick < 30; tick++)); do pgrep -u "$user" -f "My-Saver.scr" >/dev/null || break; sleep 0.1; done
pgrep -u "$user" -f "My-Saver.scr" >/dev/null && fail "our screen saver outlived the deactivation"
[ -z "$(ls -A "$home/tmp")" ] || fail "temporary files left: $(ls -A "$home/tmp")"
as_user "xscreensaver-command -exit" >/dev/null 2>&1 || true

as_user "./lumapack uninstall 'My Saver.scr'" >/dev/null || fail "uninstall failed"
cmp -s .xscreensaver "$fixtures/xscreensaver" || fail "~/.xscreensaver differs after uninstall: $(diff .xscreensaver "$fixtures/xscreensaver")"

# A user who chose one display mode (the second, swirl) keeps it: after the
# install XScreenSaver still runs swirl, not ours.
sed -e 's/^mode:.*/mode:\t\tone/' -e 's/^selected:.*/selected:\t1/' \
  -e 's/^  GL: \t\t\t\tsuperquadrics -root\t\t\t    \\n\\$/\t\t\t\tswirl -root\t\t\t\t    \\n\\/' \
  "$fixtures/xscreensaver" >chosen
grep -q 'swirl -root' chosen || fail "the fixture has no line for swirl"
cp chosen .xscreensaver
[ "$user" = "$(id -un)" ] || chown "$user" .xscreensaver
as_user "./lumapack install 'My Saver.scr'" >install.log || fail "install failed: $(cat install.log)"
as_user "xscreensaver -no-splash >xscreensaver.log 2>&1 &"
for ((tick = 0; tick < 150; tick++)); do as_user "xscreensaver-command -time" >/dev/null 2>&1 && break; sleep 0.2; done
as_user "xscreensaver-command -activate" >/dev/null || fail "xscreensaver did not take the command: $(cat xscreensaver.log)"
for ((tick = 0; tick < 100; tick++)); do pgrep -u "$user" -x swirl >/dev/null && break; sleep 0.1; done
pgrep -u "$user" -x swirl >/dev/null || fail "the chosen display mode does not run: $(pgrep -a -u "$user")"
pgrep -u "$user" -f "My-Saver.scr" >/dev/null && fail "our screen saver runs in place of the chosen one"
as_user "xscreensaver-command -exit" >/dev/null 2>&1 || true
as_user "./lumapack uninstall 'My Saver.scr'" >/dev/null || fail "uninstall failed"
cmp -s .xscreensaver chosen || fail "~/.xscreensaver differs after uninstall: $(diff .xscreensaver chosen)"
[ ! -e .local/share/lumagrove/savers/My-Saver.scr ] || fail "the installed copy is left"
[ -z "$(ls -A .local/share/applications)" ] || fail "launchers left: $(ls .local/share/applications)"
echo "PASS"
