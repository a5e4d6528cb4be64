#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the largest real General MIDI files ask of the synthesizer, against
# the bounds a melody must stay within (src/platform/midi/midi_bounds.h):
# bytes, events, the most events at one tick and within one burst of play,
# all tracks merged. The files come from Debian's game music packages
# (installed here when missing); a folder or files given are measured too.
# usage: bench/midi_bounds.sh [BUILD_DIR] [MIDI_FILE_OR_FOLDER...]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shift || true
packages=(planetblupi-music-midi openttd-openmsx)
if ! dpkg -s "${packages[@]}" >/dev/null 2>&1; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y -qq "${packages[@]}" >/dev/null
fi
[ -x "$build/bench/midi_load" ] || cmake --build "$build" --target midi_load >/dev/null
files=()
for package in "${packages[@]}"; do
  while IFS= read -r file; do files+=("$file"); done < <(dpkg -L "$package" | grep -i '\.midi\?$')
done
for extra in "$@"; do
  if [ -d "$extra" ]; then
    while IFS= read -r file; do files+=("$file"); done < <(find "$extra" -iname '*.mid' -o -iname '*.midi')
  else
    files+=("$extra")
  fi
done
"$build/bench/midi_load" "${files[@]}"
