#!/usr/bin/env bash
# CI: install the tested build tree and a static build of the same sources
# into one scratch prefix, then build and run programs that see nothing but
# that prefix: the CMake consumer with either kind of library, the same
# consumer with lumee9 added by add_subdirectory, pkg-config consumers and the
# installed tool. The Python package is a wheel: python.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/consumers.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install build --prefix "$prefix" --strip   # as docs/packaging.md has it

echo "== static libraries, installed beside the shared ones"
cmake -S . -B "$work/static" -G Ninja -DBUILD_SHARED_LIBS=OFF -DLUM_BUILD_TOOLS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$work/static"
ctest --test-dir "$work/static" --output-on-failure --timeout 600   # the examples, which check every export family
cmake --install "$work/static" --prefix "$prefix"
test -f "$prefix/lib/liblumee9.a" && test -f "$prefix/lib/liblumcore.a" && test -L "$prefix/lib/liblumee9.so"
test -f "$prefix/lib/liblumcrc.a" && test -L "$prefix/lib/liblumcrc.so" && test -f "$prefix/lib/pkgconfig/lumcrc.pc"

echo "== find_package(lumee9)"
cmake_consumer "$work/find-shared" shared -DCMAKE_PREFIX_PATH="$prefix"
cmake_consumer "$work/find-static" static -DCMAKE_PREFIX_PATH="$prefix" -Dlumee9_SHARED_LIBS=OFF

echo "== add_subdirectory(lumee9)"
cmake_consumer "$work/embed-shared" shared -DLUMEE9_SOURCE_DIR="$PWD" -DBUILD_SHARED_LIBS=ON
cmake_consumer "$work/embed-static" static -DLUMEE9_SOURCE_DIR="$PWD" -DBUILD_SHARED_LIBS=OFF

echo "== pkg-config lumee9"
PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg_config_consumers "$work"

echo "== installed lumcrc"
# The tool's whole suite on the installed tool and manual page; Debian's
# interpreter, which has python3-crccheck and python3-crcmod.
LUMCRC="$prefix/bin/lumcrc" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m unittest discover -s tools/lumcrc/tests
