#!/usr/bin/env bash
# CI stage: the fixed CRCs on a processor without PCLMULQDQ. qemu's `max`
# model less pclmulqdq has AVX and AVX2 and raises SIGILL for a carry-less
# multiply: here the core answers zero, and the byte- and bit-stream suites
# must pass on that answer (where a test forces one, zero is the only one
# this processor allows). The generic CRC's tests stay out: its kernels use
# PCLMULQDQ without asking.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset default
cmake --build --preset default --target lum_tests lum_core_tests

no_clmul=(timeout --kill-after=10 300 qemu-x86_64-static -cpu max,-pclmulqdq)
# First, that the core itself says no here.
LUM_TEST_EXPECT_DISABLED=0 "${no_clmul[@]}" build/tests/lum_core_tests
env -u LUM_DISABLE_FEATURES "${no_clmul[@]}" build/tests/lum_tests --gtest_filter='*ByteStream*:*BitStream*:SingleBits.*'
