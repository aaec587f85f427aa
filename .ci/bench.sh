#!/usr/bin/env bash
# CI smoke run of the benchmarks: build them, run every benchmark once briefly
# at small sizes on both paths, and turn the run into the report. Timings are
# not checked: a shared CI machine measures nothing reliably.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target lum_bench -j8
# Debian's interpreter, where python3-matplotlib is installed.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
out=build/bench-smoke
"$python" bench/report.py --bench build/bench/lum_bench --out-dir "$out" --min-time 0.01 --repetitions 1 \
  --filter '/(8|16|17|64)$|ownGetFeature' --markdown "$out/report.md" --plot "$out/throughput.png"
cat "$out/report.md"
"$python" bench/report_any_crc.py --bench build/bench/lum_bench --out-dir "$out/lumcrc" --min-time 0.001 \
  --repetitions 1 --markdown "$out/report.md"
sed -n '/<!-- lumcrc:begin -->/,/<!-- lumcrc:end -->/p' "$out/report.md"
