# SPDX-License-Identifier: GPL-3.0-or-later
# The manifest README shows is docs/example/my-saver.toml, word for word, and
# it builds as README says, from the files docs/example/make-files makes.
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
echo "PASS"
