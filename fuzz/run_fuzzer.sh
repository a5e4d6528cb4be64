#!/usr/bin/env bash
# Runs one fuzzer for a bounded time from its seeds.
# usage: run_fuzzer.sh FUZZER SECONDS SEED_DIR [LUMAPACK]
# With LUMAPACK, package seeds are built first from small generated files.
set -euo pipefail
fuzzer=$1 seconds=$2 seeds=$3 lumapack=${4:-}
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
if [ -n "$seeds" ] && [ -d "$seeds" ]; then cp "$seeds"/* "$corpus"/ 2>/dev/null || true; fi
if [ -n "$lumapack" ]; then
  src=$(mktemp -d -p "$corpus" .src.XXXX)
  printf 'E' >"$src/engine"
  printf 'JPEGDATA' >"$src/a.jpg"
  printf 'PNG' >"$src/m.png"
  printf 'snd' >"$src/s.wav"
  cat >"$src/one.toml" <<'TOML'
title = "Seed"
translations = "Screen Saver\r\nAbout=Info"
[defaults]
effects = [1, 2, 3]
[logo]
file = "m.png"
[[masks]]
file = "m.png"
[[entry_sounds]]
file = "s.wav"
[[melodies]]
file = "s.wav"
[[items]]
file = "a.jpg"
mask = 0
entry_sound = 0
[items.caption]
text = "Caption"
[[items]]
file = "a.jpg"
compress = false
TOML
  printf 'title = "Empty"\n' >"$src/empty.toml"
  for manifest in one empty; do
    "$lumapack" build "$src/$manifest.toml" -o "$corpus/$manifest.pkg" --engine "$src/engine" >/dev/null
  done
  rm -rf "$src"
fi
"$fuzzer" -max_total_time="$seconds" -malloc_limit_mb=256 -rss_limit_mb=1024 -timeout=10 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -n 15
