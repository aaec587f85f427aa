#!/usr/bin/env bash
# CI: the Debian packages. Builds the shared and the static libraries for /usr
# with Debian's build flags, makes the runtime, -dev and tool packages (and
# the -dbgsym ones) with cpack, holds them against lintian, installs them with
# dpkg -i, builds the consumers against /usr alone and runs them and the
# tool, and removes the packages again.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/consumers.sh

work=$(mktemp -d)
packages=(lumcrc liblumee9-dev liblumee9-1)
trap 'dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# What a Debian build of the package would use: hardening (bindnow, PIE,
# fortified calls) on top of the project's own flags. CMake reads no CPPFLAGS.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS CXXFLAGS LDFLAGS

options=(-G Ninja -DCMAKE_INSTALL_PREFIX=/usr -DLUM_BUILD_TESTS=OFF -DLUM_BUILD_EXAMPLES=OFF -DLUM_BUILD_PYTHON=OFF)
cmake -S . -B "$work/shared" "${options[@]}"
cmake -S . -B "$work/static" "${options[@]}" -DBUILD_SHARED_LIBS=OFF -DLUM_BUILD_TOOLS=OFF
cmake --build "$work/shared"
cmake --build "$work/static"
# One set of packages from both trees: the -dev package carries the static libraries too.
(cd "$work/shared" && cpack -G DEB -D "CPACK_INSTALL_CMAKE_PROJECTS=$work/shared;lumee9;ALL;/;$work/static;lumee9;ALL;/")
for deb in "$work"/shared/*.deb "$work"/shared/*.ddeb; do
  echo "== $(basename "$deb")"
  dpkg-deb --field "$deb" Package Version Depends
  dpkg-deb --contents "$deb" | awk '{print $6, $7, $8}'
done

echo "== lintian"
# Errors and warnings fail; the informational tags are printed. Left: each
# -dbgsym package's documents are a link to its package's, which lintian
# cannot follow into another package (cannot-check-whether-usr-share-doc-
# symlink-points-to-foreign-package).
lintian --fail-on error,warning --info --display-info "$work"/shared/*.deb "$work"/shared/*.ddeb

echo "== stripped, with the debug symbols in the -dbgsym packages"
for deb in "$work"/shared/*.deb; do dpkg-deb --extract "$deb" "$work/unpacked"; done
debug_files=$(for ddeb in "$work"/shared/*.ddeb; do dpkg-deb --contents "$ddeb"; done)
for binary in "$work"/unpacked/usr/bin/lumcrc "$work"/unpacked/usr/lib/*/lib*.so.1; do
  file -L "$binary" | grep -q ', stripped' || { echo "$binary is not stripped"; exit 1; }
  id=$(readelf -n "$binary" | sed -n 's/.*Build ID: //p')
  grep -q "/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" <<<"$debug_files" ||
    { echo "no debug symbols for $binary"; exit 1; }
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
echo "== documents"
contents() { dpkg-deb --contents "$work"/shared/"$1"_*.deb | awk '{print $6}'; }
for package in "${packages[@]}"; do
  for file in copyright changelog.gz; do
    contents "$package" | grep -qx "./usr/share/doc/$package/$file" || { echo "$package lacks $file"; exit 1; }
  done
done
for page in lumee9 lumeGetLibVersion lumsCRC24a_8u lumsCRC24c_1u lumsGenCRCOptPoly_8u; do
  contents liblumee9-dev | grep -qx "./usr/share/man/man3/$page.3.gz" || { echo "no manual page $page(3)"; exit 1; }
done
if [ -f "$work/shared/tools/lumcrc/lumcrc.1" ]; then
  contents lumcrc | grep -qx './usr/share/man/man1/lumcrc.1.gz'
fi
