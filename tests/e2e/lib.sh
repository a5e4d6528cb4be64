# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end tests: a private X server, waiting, checking.
# Each test is run as: bash TEST.sh BUILD_DIR

set -euo pipefail
BUILD=${1:?usage: TEST.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
WORK=$(mktemp -d)
XVFB_PID=
SERVER_PIDS=()  # helpers a test started: ended with it
THROWAWAY_USERS=()  # "USER:HOME" made by throwaway_user: removed with it
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  for pid in "${SERVER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  # A server still writing into $WORK as it ends (PulseAudio's log and
  # runtime files) would race the folder's removal: each gets two seconds.
  local tick
  for pid in "${SERVER_PIDS[@]}"; do
    for ((tick = 0; tick < 20; tick++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  local entry
  for entry in "${THROWAWAY_USERS[@]}"; do
    pkill -u "${entry%%:*}" 2>/dev/null || true
    sleep 0.2
    pkill -9 -u "${entry%%:*}" 2>/dev/null || true
    userdel "${entry%%:*}" 2>/dev/null || true
    rm -rf "${entry#*:}"
  done
  rm -rf "$WORK"
}

# For programs that refuse to run as root (XScreenSaver, sway): as root, a
# throwaway user named after $1 with a fresh home, removed with its
# processes when the test ends; otherwise the test's own user and a home
# under $WORK. Sets RUN_USER and RUN_HOME. useradd is tried again while
# another test holds the password file.
throwaway_user() {
  RUN_USER=$(id -un)
  RUN_HOME=$WORK/home
  if [ "$(id -u)" != 0 ]; then
    mkdir -p "$RUN_HOME"
    return
  fi
  RUN_USER=lg$1$$
  RUN_HOME=$(mktemp -d "/tmp/lumagrove-$1.XXXXXX")
  local try
  for ((try = 0; try < 50; try++)); do
    useradd -M -d "$RUN_HOME" -s /bin/sh "$RUN_USER" 2>/dev/null && break
    sleep 0.1
  done
  id "$RUN_USER" >/dev/null 2>&1 || fail "cannot make the user $RUN_USER"
  THROWAWAY_USERS+=("$RUN_USER:$RUN_HOME")
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a free display and exports DISPLAY. Arguments: screen size.
# The server keeps its screen in $FRAMEBUFFER, which watch_pixels reads. It
# does not reset when its last client leaves: a program connecting during a
# reset can be refused, which a test starting one program as another ends
# would see now and then.
start_xvfb() {
  local size=${1:-1024x768x24}
  export FRAMEBUFFER="$WORK/Xvfb_screen0"
  exec 3< <(Xvfb -displayfd 4 -screen 0 "$size" -nolisten tcp -noreset -fbdir "$WORK" 4>&1 2>"$WORK/xvfb.log" & echo "pid $!")
  local line number=
  read -r line <&3 && XVFB_PID=${line#pid }
  read -r -t 10 number <&3 || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=":$number"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# Starts a private PulseAudio server, as a desktop user runs one, whose only
# sink is a null sink named "null" (what plays there can be recorded from
# null.monitor); its socket is in the test's runtime folder, which the
# programs started after find. Sets PULSE_PID.
start_pulse() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=file:"$WORK/pulse.log" \
    --load="module-null-sink sink_name=null rate=48000" --load="module-native-protocol-unix" &
  PULSE_PID=$!
  SERVER_PIDS+=("$PULSE_PID")
  local tick
  for ((tick = 0; tick < 100; tick++)); do pactl info >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "PulseAudio did not start: $(cat "$WORK/pulse.log" 2>/dev/null)"
}

# Waits up to $2 seconds (default 10) for our child $1 to end and sets
# EXIT_STATUS; kills it and fails when it does not end in time. The state is
# read once per look: bash may reap an ended child between two looks.
wait_for_exit() {
  local pid=$1 limit=${2:-10} tick state
  for ((tick = 0; tick < limit * 10; tick++)); do
    state=$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1 || true)
    if [ -z "$state" ] || [ "$state" = Z ]; then
      EXIT_STATUS=0
      wait "$pid" || EXIT_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  fail "process $pid did not end within ${limit}s"
}

# A small package built with lumapack: one picture, a logo and the TOML lines
# given as the second argument.
make_package() {
  local out=$1 extra=${2:-}
  [ -f "$WORK/photo.jpg" ] || convert -size 64x48 gradient:orange-purple "$WORK/photo.jpg"
  [ -f "$WORK/logo.png" ] || convert -size 16x16 xc:yellow "$WORK/logo.png"
  cat >"$WORK/saver.toml" <<TOML
title = "End To End"
$extra
[logo]
file = "logo.png"
[[items]]
file = "photo.jpg"
[items.caption]
text = "Caption"
TOML
  "$BUILD/lumapack" build "$WORK/saver.toml" -o "$out" >/dev/null
}

# A private X server of 640 x 480 (or the size given), the settings and
# temporary files kept in the test's folder, and three one-colour pictures
# (red, lime, blue) there.
setup_show() {
  start_xvfb "${1:-640x480x24}"
  export XDG_CONFIG_HOME="$WORK/config" TMPDIR="$WORK/tmp"
  mkdir -p "$TMPDIR"
  cd "$WORK"
  for colour in red lime blue; do convert -size 32x24 xc:$colour $colour.png; done
}

# The pictures of setup_show as a full-screen show: writes the manifest $1
# titled $2, with the lines $3 added to [defaults].
three_item_manifest() {
  cat >"$1" <<TOML
title = "$2"
[defaults]
stretch = 1
$3
[[items]]
file = "red.png"
[[items]]
file = "lime.png"
[[items]]
file = "blue.png"
TOML
}

# Records every change of the colours at the points "X,Y" given after the
# duration $1 (seconds) into $WORK/watch.log, as lines "MS R,G,B R,G,B ...";
# runs in the background (WATCH_PID). WATCH_START is when it started, in ms.
watch_pixels() {
  local seconds=$1
  shift
  WATCH_START=$(date +%s%3N)
  "$BUILD/tests/e2e/framebuffer_watch" "$FRAMEBUFFER" "$seconds" "$@" >"$WORK/watch.log" &
  WATCH_PID=$!
}

# Milliseconds since watch_pixels started.
watch_time() { echo $(($(date +%s%3N) - WATCH_START)); }

# Waits for a visible window whose name matches $1; prints its id.
# Each search is tried again until the time is up: one search can fail when a
# window it looks at goes away meanwhile (the previous show's, a helper's).
wait_for_window() {
  local id= end=$((SECONDS + ${2:-10}))
  while ((SECONDS <= end)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window named '$1' appeared"
}

# The colour at x, y of a picture file as "R,G,B".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

expect_pixel() {
  local file=$1 x=$2 y=$3 want=$4 got
  got=$(pixel "$file" "$x" "$y")
  [ "$got" = "$want" ] || fail "pixel $x,$y of $(basename "$file") is $got, expected $want"
}

# Takes screenshots of window $1 ("root" for the whole screen) into $WORK/poll.png
# until pixel ($2, $3) matches the extended regular expression $4, for up to
# $5 seconds (default 15: programs start slowly while other tests run);
# returns 1 when it never did.
poll_pixel() {
  local window=$1 x=$2 y=$3 pattern=$4 limit=${5:-15} tick
  for ((tick = 0; tick < limit * 5; tick++)); do
    import -window "$window" "$WORK/poll.png" 2>/dev/null &&
      [[ "$(pixel "$WORK/poll.png" "$x" "$y")" =~ ^($pattern)$ ]] && return 0
    sleep 0.2
  done
  return 1
}

no_window_named() {
  ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || fail "a window named '$1' was left"
}
