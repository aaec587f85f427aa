#!/usr/bin/env bash
# CI: build the Python wheel the documented way (the python-wheel target of a
# CMake tree), install it into a fresh virtual environment that sees Debian's
# numpy, and run the Python tests and the type check against it.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf python/build
# A tree for the target alone: the wheel's own build of the libraries happens under python/build.
cmake -S . -B "$work/tree" -G Ninja -DPython3_EXECUTABLE=/usr/bin/python3 -DLUM_BUILD_TESTS=OFF \
  -DLUM_BUILD_BENCHMARKS=OFF -DLUM_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$work/tree" --target python-wheel
wheel=$(ls "$work"/tree/dist/lumee9-*.whl)

echo "== the wheel carries both extensions, the three libraries and the licence"
contents=$(/usr/bin/python3 -m zipfile -l "$wheel")
for file in 'lumee9/_ext\.cpython' 'lumee9/_cpu\.cpython' 'lumee9/liblumee9\.so' 'lumee9/liblumcore\.so' 'lumee9/liblumcrc\.so' \
            'lumee9/py\.typed' 'dist-info/LICENSE'; do
  grep -q "$file" <<<"$contents" || { echo "$wheel lacks $file"; exit 1; }
done

echo "== pip install into a fresh virtual environment"
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --no-index --no-deps "$wheel"
cd "$work"  # away from the source tree, so that only the installed package can be imported
"$work/venv/bin/python" -c 'import lumee9, numpy, sys; assert lumee9.__file__.startswith(sys.prefix), lumee9.__file__'
PYTHONDONTWRITEBYTECODE=1 "$work/venv/bin/python" -m unittest discover -s "$source/python/tests"
mypy --strict --no-incremental --cache-dir=/dev/null "$work"/venv/lib/python3*/site-packages/lumee9
