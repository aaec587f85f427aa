#!/usr/bin/env bash
# Builds the two libraries that fold, alone, at one optimisation level,
# without link-time optimisation, and checks that no function is shared
# between objects of one compiled for different instruction sets
# (check_isa_symbols.py).
#
#   cmake/check_isa_symbols.sh <source-dir> <work-dir> <-O0|-O2> [cmake options...]
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 <source-dir> <work-dir> <-O0|-O2> [cmake options...]" >&2
  exit 2
fi
source_dir=$1
work=$2
level=$3
shift 3
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# A Debug build with the level as its flags: no other configuration turns
# link-time optimisation on, so the objects hold machine code.
cmake -S "$source_dir" -B "$work" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=$level -g" \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_EXAMPLES=OFF -DLUM_BUILD_TOOLS=OFF \
  -DLUM_BUILD_PYTHON=OFF -DLUM_BUILD_BENCHMARKS=OFF -DLUM_INSTALL=OFF "$@" >/dev/null
cmake --build "$work" --target lumee9 lumcrc_library >/dev/null
for target in lumee9 lumcrc_library; do
  python3 "$(dirname "$0")/check_isa_symbols.py" "$work" --target "$target"
done
