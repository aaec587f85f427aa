#!/usr/bin/env bash
# Builds the library as it is at a commit, with a patch applied that undoes
# one tuning choice, for bench/interleave.py to run beside the build without it:
#
#   bench/build_variant.sh <commit> <out-dir> [patch]
#   bench/interleave.py --bench build/bench/lum_bench kept=<dir> undone=<dir>
#
# Without a patch it builds the reference. The commit's tree is unpacked into
# <out-dir>/src and built with the default preset's flags, the libraries alone;
# they keep their own names, in <out-dir>/lib, so that one benchmark binary runs
# either build through LD_LIBRARY_PATH, with the same calls (the baseline
# mechanism calls the other library through pointers, which short calls feel).
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 <commit> <out-dir> [patch]" >&2
  exit 2
fi
commit=$1
patch=${3:+$(realpath "$3")}
source "$(dirname "$0")/unpack_commit.sh"
unpack_commit "$commit" "$2"
rm -rf "$out/lib"
mkdir -p "$out/lib"
cd "$out/src"
if [ -n "$patch" ]; then
  patch -p1 --forward --silent <"$patch"
fi
cmake --preset default -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_BENCHMARKS=OFF -DLUM_BUILD_TOOLS=OFF \
  -DLUM_BUILD_PYTHON=OFF -DLUM_BUILD_EXAMPLES=OFF -DLUM_INSTALL=OFF >/dev/null
cmake --build build --target lumee9 lumcore -j "${CMAKE_BUILD_PARALLEL_LEVEL:-6}" >/dev/null
cp -P build/lib/liblumee9.so* build/lib/liblumcore.so* "$out/lib/"
echo "$out/lib ($(git -C "$repo" rev-parse --short "$commit")${patch:+ + $(basename "$patch")})"
