# `cpack -G DEB`: one Debian package per component, named as Debian names them.
#   liblumee9-1    the shared libraries, liblumcrc's too (runtime; the number is the ABI's)
#   liblumee9-dev  what building against them needs (dev)
#   lumcrc         the command and its man page (tool)
# Configure with -DCMAKE_INSTALL_PREFIX=/usr for Debian's multiarch libdir.
set(CPACK_PACKAGE_NAME lumee9)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MSB-first CRCs for 5G/LTE, T10-DIF and any polynomial of width 8 to 32")
set(CPACK_PACKAGE_CONTACT "lumee9 developers" CACHE STRING "Maintainer of the Debian packages")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# The Python package has no component of its own: it stays out of the packages.
set(CPACK_COMPONENTS_ALL runtime dev tool)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packages' own libraries are not yet installed, so dpkg-shlibdeps looks for them here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME liblumee9-${LUM_ABI_VERSION})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# A shlibs file (only the runtime package has libraries), so that packages
# built against them depend on it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "lumee9 CRC library and its core library (shared libraries)
 The 16-bit and the three 24-bit CRCs of 3GPP TS 38.212 over bytes and bit
 runs, and a generic MSB-first CRC of width 8, 16, 24 or 32 for any polynomial;
 liblumcrc: every parametrised CRC of width 1 to 64 in either bit order.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME liblumee9-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_DEV_DESCRIPTION "lumee9 CRC library (development files)
 Headers, the unversioned library links, static libraries where built, the
 CMake package (find_package(lumee9)) and the pkg-config file.")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME lumcrc)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_TOOL_DEPENDS runtime)
set(CPACK_COMPONENT_TOOL_DESCRIPTION "cksum-like command for the lumee9 CRCs and catalogue CRC models")

include(CPack)
