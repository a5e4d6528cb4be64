#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Extracting a 100 MB stored file, compressed and raw, side by side with
# `pigz -dz -p 1` and `cat` on the same stored bytes. Prints the median of
# several runs of each (and the fastest and slowest) and our time as a ratio
# of the peer's median.
# usage: bench/extract_vs_peers.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 100 MB of base64 text from random bytes: compresses to about three quarters.
head -c 78643200 /dev/urandom | base64 -w 76 >"$work/big.bin"
truncate -s 104857600 "$work/big.bin"
printf 'E' >"$work/engine"
cat >"$work/bench.toml" <<'TOML'
title = "Bench"
[[items]]
file = "big.bin"
[[items]]
file = "big.bin"
compress = false
TOML
"$build/lumapack" build "$work/bench.toml" -o "$work/saver" --engine "$work/engine" >/dev/null

# The stored bytes of each item, cut out of the package for the peers.
field() { "$build/lumapack" inspect "$work/saver" | awk -v n="$1" -v f="$2:" \
  '$1 == "items["n"]" {on=1} on && $1 == f {print $2; exit}'; }
start=$("$build/lumapack" inspect "$work/saver" | awk '$1 == "package_start:" {print $2}')
cut_out() { dd if="$work/saver" of="$3" iflag=skip_bytes,count_bytes bs=1M skip="$1" count="$2" status=none; }
cut_out $(( start + $(field 0 DataOffset) )) "$(field 0 StoredSize)" "$work/big.zz"
cut_out $(( start + $(field 1 DataOffset) )) "$(field 1 UnpackedSize)" "$work/big.raw"

# "MEDIAN FASTEST-SLOWEST" wall time in milliseconds of running "$@" $runs times.
timed_ms() {
  local times=() t0 t1
  for _ in $(seq "$runs"); do
    rm -f "$work/out"
    t0=$(date +%s%N)
    "$@"
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)], a[1] "-" a[NR]}'
}

read -r ours_z ours_z_spread < <(timed_ms "$build/bench/extract_one" "$work/saver" 0 "$work/out")
cmp -s "$work/out" "$work/big.bin" || { echo "compressed extraction differs" >&2; exit 1; }
read -r pigz_z pigz_z_spread < <(timed_ms sh -c "pigz -dz -p 1 <'$work/big.zz' >'$work/out'")
cmp -s "$work/out" "$work/big.bin" || { echo "pigz output differs" >&2; exit 1; }
read -r ours_raw ours_raw_spread < <(timed_ms "$build/bench/extract_one" "$work/saver" 1 "$work/out")
cmp -s "$work/out" "$work/big.bin" || { echo "raw extraction differs" >&2; exit 1; }
read -r cat_raw cat_raw_spread < <(timed_ms sh -c "cat '$work/big.raw' >'$work/out'")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
printf '%-30s %8s %11s %8s %11s %7s\n' "100 MB stored file" "ours ms" "spread" "peer ms" "spread" "ratio"
printf '%-30s %8d %11s %8d %11s %7s\n' "zlib (peer: pigz -dz -p 1)" "$ours_z" "$ours_z_spread" "$pigz_z" \
  "$pigz_z_spread" "$(ratio "$ours_z" "$pigz_z")"
printf '%-30s %8d %11s %8d %11s %7s\n' "raw (peer: cat)" "$ours_raw" "$ours_raw_spread" "$cat_raw" "$cat_raw_spread" \
  "$(ratio "$ours_raw" "$cat_raw")"
