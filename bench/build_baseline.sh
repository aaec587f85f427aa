#!/usr/bin/env bash
# Builds the library and its core library as they were at a commit, for the
# benchmarks to run beside the current ones:
#
#   bench/build_baseline.sh <commit> <out-dir>
#   LUM_BENCH_BASELINE=<out-dir>/liblumee9.baseline.so build/bench/lum_bench
#
# The commit's tree is unpacked into <out-dir>/src and built there with the
# default preset's flags, without tests or benchmarks. Both libraries get the
# suffix .baseline.so, so that the old library's dependency on its own core can
# never be taken for the current core, whatever either calls itself; each
# finds the other beside it in <out-dir>.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <commit> <out-dir>" >&2
  exit 2
fi
commit=$1
source "$(dirname "$0")/unpack_commit.sh"
unpack_commit "$commit" "$2"

# The platform sets the suffix in project(); this runs right after it.
echo 'set(CMAKE_SHARED_LIBRARY_SUFFIX .baseline.so)' >"$out/suffix.cmake"
cd "$out/src"
cmake --preset default -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_BENCHMARKS=OFF \
  "-DCMAKE_PROJECT_INCLUDE=$out/suffix.cmake" \
  -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON '-DCMAKE_INSTALL_RPATH=$ORIGIN' >/dev/null
cmake --build build --target lumee9 lumcore -j "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" >/dev/null

for library in lumee9 lumcore; do
  found=$(find build -name "lib$library.baseline.so*" \( -type f -o -type l \))
  [ -n "$found" ] || { echo "$0: lib$library was not built" >&2; exit 1; }
  cp -P $found "$out/"
done
echo "$out/liblumee9.baseline.so ($(git -C "$repo" rev-parse --short "$commit"))"
