#!/usr/bin/env bash
# CI stage: the suites on processors without the wide instructions. qemu-user
# runs them as SandyBridge (AVX and PCLMULQDQ, no AVX2) and as Haswell (AVX2,
# no VPCLMULQDQ, no AVX-512) and stops with SIGILL at any instruction the model
# lacks: the one check that no wide instruction leaks into what a 128-bit
# process runs, which LUM_DISABLE_FEATURES (a cap on the decision) cannot give.
# Release and Debug, where nothing is inlined and the linker picks among the
# out-of-line copies of shared helpers. The core alone also runs as Westmere
# (no AVX, no XSAVE): it must answer zero without faulting.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

apt-get update
apt-get install -y --no-install-recommends cmake ninja-build g++ googletest libgtest-dev qemu-user-static

export CI=true
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
qemu=$(command -v qemu-x86_64-static)

# The suites of one build as each CPU model at once: a few long tests set the
# time of each run, so the two runs overlap rather than follow each other.
# Each log is shown whole; the stage fails if either run does.
run_as_cpus() {
  local dir=$1 status=0
  shift
  local cpus=(SandyBridge Haswell) pids=()
  # The test lists are discovered once, before the runs, which would otherwise
  # each write them at the same time and lose tests.
  QEMU_CPU=${cpus[0]} ctest --test-dir "$dir" -N "$@" >/dev/null
  for cpu in "${cpus[@]}"; do
    QEMU_CPU=$cpu ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout 600 -j "$jobs" "$@" \
      >"$dir/ctest-$cpu.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!cpus[@]}"; do
    wait "${pids[$i]}" || status=$?
    echo "== $dir as ${cpus[$i]}"
    cat "$dir/ctest-${cpus[$i]}.log"
  done
  return $status
}

for type in Release Debug; do
  dir=build-narrow-${type,,}
  rm -rf "$dir"
  # Every test program starts under qemu-user, whose CPU model the QEMU_CPU
  # setting of each run names.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DLUM_WARNINGS_AS_ERRORS=ON \
    -DLUM_BUILD_TOOLS=OFF -DLUM_BUILD_PYTHON=OFF -DLUM_BUILD_BENCHMARKS=OFF -DLUM_INSTALL=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$qemu"
  cmake --build "$dir"
  # A processor without 256-bit folding decides 128 bits whatever the cap, so
  # the runs capped at 256 and 128 bits would repeat the first. The build
  # checks build trees of their own and need no processor model (the two runs
  # would build them at once); under Debug the 2^31-byte tests take minutes of
  # emulation each.
  skip=(-E '^(w256|w128):' -LE build-check)
  [[ $type == Debug ]] && skip=(-E '^(w256|w128):' -LE 'build-check|large')
  run_as_cpus "$dir" "${skip[@]}"
  echo "== $dir: the core as Westmere"
  QEMU_CPU=Westmere ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout 60 -j "$jobs" -R '^core_'
done
