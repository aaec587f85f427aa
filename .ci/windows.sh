#!/usr/bin/env bash
# CI stage: the Windows DLLs, cross-built with mingw-w64. ctest checks their PE
# tables and version resources on the host and runs every suite under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

apt-get update
apt-get install -y --no-install-recommends \
  cmake ninja-build googletest g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  wine wine64

export CI=true
rm -rf build-windows
cmake --workflow --preset test-windows
