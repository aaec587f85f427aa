#!/usr/bin/env bash
# CI stage: the AArch64 Linux libraries, cross-built with Debian's
# g++-aarch64-linux-gnu. Every suite runs under qemu-user on the PMULL and the
# portable paths; then the static libraries, whose examples run there too.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

apt-get update
apt-get install -y --no-install-recommends \
  cmake ninja-build googletest g++-aarch64-linux-gnu gcc-aarch64-linux-gnu qemu-user-static

export CI=true
rm -rf build-aarch64
cmake --workflow --preset test-aarch64

rm -rf build-aarch64-static
cmake -S . -B build-aarch64-static -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake -DBUILD_SHARED_LIBS=OFF \
  -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_TOOLS=OFF -DLUM_BUILD_PYTHON=OFF -DLUM_BUILD_BENCHMARKS=OFF -DLUM_INSTALL=OFF \
  -DLUM_WARNINGS_AS_ERRORS=ON
cmake --build build-aarch64-static
ctest --test-dir build-aarch64-static --output-on-failure --no-tests=error --timeout 600
