#!/usr/bin/env bash
# CI stage after the main tests: the whole suite under ASan and UBSan, the
# concurrency tests under TSan, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

apt-get install -y --no-install-recommends g++ clang-14 libclang-rt-14-dev

rm -rf build-asan build-tsan build-fuzz
cmake --workflow --preset asan
cmake --workflow --preset tsan
# About a minute of fuzzing in all, shared among the targets and their three fold widths.
targets=$(ls fuzz/fuzz_*.cpp | wc -l)
fuzz/run.sh $((60 / (3 * targets)))
