#!/usr/bin/env bash
# CI: the Debian packages. Builds the shared and the static libraries for /usr,
# makes the runtime, -dev and tool packages with cpack, installs them with
# dpkg -i, builds the consumers against /usr alone and runs them and the
# tool, and removes the packages again.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/consumers.sh

work=$(mktemp -d)
packages=(lumcrc liblumee9-dev liblumee9-1)
trap 'dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

options=(-G Ninja -DCMAKE_INSTALL_PREFIX=/usr -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_EXAMPLES=OFF -DLUM_BUILD_PYTHON=OFF)
cmake -S . -B "$work/shared" "${options[@]}"
cmake -S . -B "$work/static" "${options[@]}" -DBUILD_SHARED_LIBS=OFF -DLUM_BUILD_TOOLS=OFF
cmake --build "$work/shared"
cmake --build "$work/static"
# One set of packages from both trees: the -dev package carries the static libraries too.
(cd "$work/shared" && cpack -G DEB -D "CPACK_INSTALL_CMAKE_PROJECTS=$work/shared;lumee9;ALL;/;$work/static;lumee9;ALL;/")
for deb in "$work"/shared/*.deb; do
  echo "== $(basename "$deb")"
  dpkg-deb --field "$deb" Package Version Depends
  dpkg-deb --contents "$deb" | awk '{print $6, $7, $8}'
done

dpkg-deb --info "$work"/shared/liblumee9-1_*.deb shlibs
dpkg -i "$work"/shared/*.deb
echo "== find_package(lumee9) from /usr"
cmake_consumer "$work/find-shared" shared
cmake_consumer "$work/find-static" static -Dlumee9_SHARED_LIBS=OFF
echo "== pkg-config lumee9 from /usr"
pkg_config_consumers "$work"
echo "== lumcrc from /usr/bin"
test "$(lumcrc --crc CRC-32/MPEG-2 --check-value)" = '0376e6e7 "123456789"'
# Whatever documents the build made are in the packages.
test -f /usr/share/doc/lumee9/LICENSE
if [ -f "$work/shared/tools/lumcrc/lumcrc.1" ]; then
  dpkg -L lumcrc | grep -qx '/usr/share/man/man1/lumcrc.1'
fi
