# Shared by the end-to-end tests: a private X server, waiting, checking.
# Each test is run as: bash TEST.sh BUILD_DIR

set -euo pipefail
BUILD=${1:?usage: TEST.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display and exports DISPLAY. Arguments: screen size.
start_xvfb() {
  local size=${1:-1024x768x24}
  exec 3< <(Xvfb -displayfd 4 -screen 0 "$size" -nolisten tcp 4>&1 2>"$WORK/xvfb.log" & echo "pid $!")
  local line number=
  read -r line <&3 && XVFB_PID=${line#pid }
  read -r -t 10 number <&3 || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=":$number"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# Waits up to $2 seconds (default 10) for process $1 to end; prints its status.
wait_for_exit() {
  local pid=$1 limit=${2:-10} waited=0
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt $((limit * 10)) ] || { kill -9 "$pid"; fail "process $pid did not end within ${limit}s"; }
  done
  local status=0
  wait "$pid" || status=$?
  echo "$status"
}

# A small package built with lumapack from generated pictures.
make_package() {
  local out=$1
  convert -size 64x48 gradient:orange-purple "$WORK/photo.jpg"
  convert -size 16x16 xc:yellow "$WORK/logo.png"
  cat >"$WORK/saver.toml" <<TOML
title = "End To End"
[defaults]
seconds = 1
[logo]
file = "logo.png"
[[items]]
file = "photo.jpg"
[items.caption]
text = "Caption"
TOML
  "$BUILD/lumapack" build "$WORK/saver.toml" -o "$out" >/dev/null
}
