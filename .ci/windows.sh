#!/usr/bin/env bash
# CI stage: the Windows DLLs, cross-built with mingw-w64. ctest checks their PE
# tables and version resources on the host and runs every suite under Wine.
# Then the static libraries: the examples link them without dllimport, import
# neither DLL, and run.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

apt-get update
apt-get install -y --no-install-recommends \
  cmake ninja-build googletest g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  wine wine64

export CI=true
rm -rf build-windows
# Under Wine, with every suite started at once, a test process now and then
# dies before it runs (no output, 0.01 s; seen in VersionRecord and SoftWalk
# tests alike). The windows test preset gives a failed test one more run; a
# test that fails twice still fails the stage.
cmake --workflow --preset test-windows

rm -rf build-windows-static
cmake -S . -B build-windows-static -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake -DBUILD_SHARED_LIBS=OFF \
  -DLUM_WARNINGS_AS_ERRORS=ON
cmake --build build-windows-static
for example in build-windows-static/bin/lum_*.exe; do
  if x86_64-w64-mingw32-objdump -p "$example" | grep -qi 'DLL Name: lum'; then
    echo "$example imports a DLL of ours" >&2
    exit 1
  fi
done
export WINEPREFIX=$PWD/build-windows-static/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
trap 'wineserver -k || true' EXIT
env -u DISPLAY wine build-windows-static/bin/lum_payload_crc.exe
