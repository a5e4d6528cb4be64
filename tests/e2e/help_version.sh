# SPDX-License-Identifier: GPL-3.0-or-later
# The three programs' --help and --version, as a user types them, with no
# display: usage or "NAME VERSION" on standard output and status 0; an
# option the builder or the Flash helper does not know: usage on standard
# error and status 2. The engine carries no package here: help still comes
# first, before it looks for one.
source "$(dirname "$0")/lib.sh"

version=$(sed -n 's/^project(Lumagrove VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || fail "no version in the top CMakeLists.txt"

run_bare() {  # $1: expected status, the rest: the command; sets OUT and ERR
  local expected=$1 status=0
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
  OUT=$(cat "$WORK/out")
  ERR=$(cat "$WORK/err")
  [ "$status" = "$expected" ] || fail "$* ended with status $status, not $expected: $OUT $ERR"
}

for program in lumasaver lumapack lumaflash; do
  run_bare 0 "$BUILD/$program" --help
  case "$OUT" in "usage: $program "*) ;; *) fail "$program --help printed: $OUT $ERR" ;; esac
  [ -z "$ERR" ] || fail "$program --help wrote to standard error: $ERR"
  run_bare 0 "$BUILD/$program" --version
  [ "$OUT" = "$program $version" ] || fail "$program --version printed: $OUT $ERR"
done

run_bare 0 "$BUILD/lumapack" install --help
[ "$OUT" = "usage: lumapack install FILE [--select]" ] || fail "lumapack install --help printed: $OUT"

for program in lumapack lumaflash; do
  run_bare 2 "$BUILD/$program" --frobnicate
  [ -z "$OUT" ] || fail "$program --frobnicate wrote to standard output: $OUT"
  case "$ERR" in *"usage: $program "*) ;; *) fail "$program --frobnicate gave no usage: $ERR" ;; esac
  case "$ERR" in *"--frobnicate"*) ;; *) fail "$program did not name the option it refused: $ERR" ;; esac
done
echo "PASS"
