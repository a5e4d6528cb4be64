# SPDX-License-Identifier: GPL-3.0-or-later
# Bash completion of lumapack: every command the program knows, each
# command's options, and file names by what the command takes.
source "$(dirname "$0")/lib.sh"

source "$(dirname "$0")/../../data/bash-completion/lumapack"
mkdir "$WORK/files"
cd "$WORK/files"
mkdir folder
touch saver.toml notes.txt "My Saver.scr" clip.mp4

complete_line() {  # the words typed; the last is the one completed
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _lumapack
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

known=$("$BUILD/lumapack" --help | awk '$1 == "usage:" { print $3; next } $1 == "lumapack" && $2 !~ /^-|COMMAND/ { print $2 }' |
  sort -u | tr '\n' ' ')
offered=$(complete_line lumapack "" | tr ' ' '\n' | grep -v '^-' | sort -u | tr '\n' ' ')
[ "$known" = "$offered" ] || fail "the commands offered ($offered) are not the program's ($known)"

check() {  # $1: what completion should offer; the rest: the words
  local expected=$1 got
  shift
  got=$(complete_line "$@")
  [ "$got" = "$expected" ] || fail "lumapack ${*:2}: offered '$got', not '$expected'"
}
check "build " lumapack bu
check "--from " lumapack build --fr
check "folder saver.toml " lumapack build ""
check "My Saver.scr folder " lumapack inspect ""
check "folder " lumapack build --from ""
check "clip.mp4 folder " lumapack render "My Saver.scr" -o ""
check "sequential shuffle " lumapack render x --order s
echo "PASS"
