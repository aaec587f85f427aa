#!/usr/bin/env bash
# CI: install the tested build tree into a scratch prefix, then build and run
# programs that see nothing but that prefix: a CMake consumer, a pkg-config
# consumer, the installed tool and the installed Python package.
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
# The tool's whole suite on the installed tool and manual page; Debian's
# interpreter, which has python3-crccheck.
LUMCRC="$prefix/bin/lumcrc" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m unittest discover -s tools/lumcrc/tests

echo "== installed Python package"
env -u LUMEE9_LIBRARY PYTHONPATH="$prefix/lib/python3/site-packages" PYTHONDONTWRITEBYTECODE=1 \
  python3 -m unittest discover -s python/tests
