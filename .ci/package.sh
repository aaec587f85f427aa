#!/usr/bin/env bash
# CI: install the tested build tree into a scratch prefix, then build and run
# programs that see nothing but that prefix: a CMake consumer, a pkg-config
# consumer and the installed tool. The Python package is a wheel: python.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install build --prefix "$prefix"

echo "== find_package(lumee9)"
cmake -S tests/consumer -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$work/cmake"
"$work/cmake/lum_consumer"
"$work/cmake/lum_core_consumer"

echo "== pkg-config lumee9"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
libdir=$(pkg-config --variable=libdir lumee9)
# shellcheck disable=SC2046  # the flags are words
cc -std=c99 -Wall -Wextra -Werror tests/consumer/consumer.c $(pkg-config --cflags --libs lumee9) \
  -Wl,-rpath,"$libdir" -o "$work/pc_consumer"
"$work/pc_consumer"

echo "== installed lumcrc"
test "$("$prefix/bin/lumcrc" --crc CRC-32/MPEG-2)" = '0376e6e7 "123456789"'
