#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer target of a fuzz build for SECONDS each, one after another.
#   scripts/run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]
# Each target grows a scratch corpus under BUILD_DIR/fuzz-corpus/<target>, started from
# fuzz/seeds/<name> (fuzz_bmp reads fuzz/seeds/bmp); crash, leak, timeout and out-of-memory
# inputs land in BUILD_DIR/fuzz-artifacts/<target>/ and the output in BUILD_DIR/fuzz-logs/.
# Prints one line per target and exits non-zero when any target found a fault.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for binary in "$build"/fuzz/fuzz_*; do
    [ -x "$binary" ] && [ -f "$binary" ] && targets+=("$(basename "$binary")")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz_* targets in $build/fuzz (configure with -DZARVO_FUZZ=ON and build first)" >&2
  exit 2
fi

# A hostile RLE bitmap may legitimately ask for a 300-megapixel picture (about 300 MB at 8 bits,
# more under the sanitizers' bookkeeping): that is within the reader's limit, not a fault.
limit_mb=2560
failed=0
for target in "${targets[@]}"; do
  binary="$build/fuzz/$target"
  name="${target#fuzz_}"
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target"
  log="$build/fuzz-logs/$target.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  seeds=()
  [ -d "$root/fuzz/seeds/$name" ] && seeds=("$root/fuzz/seeds/$name")

  before=$(find "$artifacts" -type f | wc -l)
  started=$(date +%s)
  status=0
  "$binary" -max_total_time="$seconds" -rss_limit_mb=$limit_mb -malloc_limit_mb=$limit_mb -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  elapsed=$(( $(date +%s) - started ))
  found=$(( $(find "$artifacts" -type f | wc -l) - before ))

  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [ -n "$runs" ] || runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
  [ -n "$runs" ] || runs="?"
  units=$(find "$corpus" -type f | wc -l)
  echo "$target: $runs executions in ${elapsed}s, corpus $units, crashes $found, exit $status (log $log)"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    find "$artifacts" -type f -newermt "@$started" -printf '  %p\n'
  fi
done
exit $failed
