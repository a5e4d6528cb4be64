# A screen saver built by lumapack reads the package appended to itself, and
# the bare engine reads one given with --package.
source "$(dirname "$0")/lib.sh"

make_package "$WORK/End To End.scr"
out=$(env -u DISPLAY QT_QPA_PLATFORM=offscreen "$WORK/End To End.scr")
echo "$out" | grep -q 'read the package of /proc/self/exe: "End To End", 1 items' || fail "unexpected: $out"

out=$(env -u DISPLAY QT_QPA_PLATFORM=offscreen "$BUILD/lumasaver" --package "$WORK/End To End.scr" /s)
echo "$out" | grep -q '"End To End", 1 items' || fail "unexpected: $out"

"$BUILD/lumapack" inspect "$WORK/End To End.scr" | grep -q 'CaptionText: "Caption"' || fail "inspect lost the caption"
echo "PASS"
