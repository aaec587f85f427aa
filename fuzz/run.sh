#!/usr/bin/env bash
# Builds the fuzz targets (preset `fuzz`) and runs each one for SECONDS (default
# 20) from its seed corpus at each fold width: as the machine allows, then
# capped at 256 and at 128 bits by LUM_DISABLE_FEATURES (a width the machine
# lacks runs as the widest it has). Further arguments go to every target,
# e.g. -fork=4.
# New inputs collect in build-fuzz/corpus/<family>, failing inputs in
# build-fuzz/findings; the script fails if any target fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true

cmake --workflow --preset fuzz
mkdir -p build-fuzz/findings build-fuzz/logs
for target in build-fuzz/fuzz/fuzz_*; do
  family=$(basename "$target")
  family=${family#fuzz_}
  mkdir -p "build-fuzz/corpus/$family"
  for disabled in "" avx512 vpclmul; do
    log="build-fuzz/logs/$family${disabled:+-$disabled}.log"
    echo "fuzzing $family for ${seconds}s, LUM_DISABLE_FEATURES=$disabled"
    if ! LUM_DISABLE_FEATURES=$disabled "$target" "build-fuzz/corpus/$family" "fuzz/corpus/$family" \
         -max_total_time="$seconds" -artifact_prefix="build-fuzz/findings/$family-" -print_final_stats=1 "$@" \
         >"$log" 2>&1; then
      tail -n 60 "$log"
      echo "fuzz target $family failed; the input is in build-fuzz/findings" >&2
      exit 1
    fi
    grep -a -E "^(Done|stat::(number_of_executed_units|new_units_added))" "$log"
  done
done
