# `cpack -G DEB`: one Debian package per component, named as Debian names them.
#   liblumee9-1    the shared libraries, liblumcrc's too (runtime; the number is the ABI's)
#   liblumee9-dev  what building against them needs (dev)
#   lumcrc         the command and its man page (tool)
# Configure with -DCMAKE_INSTALL_PREFIX=/usr for Debian's multiarch libdir.
set(CPACK_PACKAGE_NAME lumee9)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(LUM_DEBIAN_MAINTAINER "lumee9 developers <lumee9-devel@lists.lumee9.org>"
    CACHE STRING "Maintainer of the Debian packages: a name and an e-mail address")
set(CPACK_PACKAGE_CONTACT "${LUM_DEBIAN_MAINTAINER}")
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
# Stripped libraries and tool; their debug symbols go to -dbgsym packages
# (.ddeb files beside the .deb ones), found by build ID under /usr/lib/debug.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Copyright files, changelogs, compressed manual pages (LumDebianStage.cmake);
# ldconfig through a trigger instead of maintainer scripts (LumDebianFinish.cmake).
set(CPACK_LUM_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/LumDebianStage.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/LumDebianFinish.cmake)
file(WRITE ${PROJECT_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
# A symbols file, from the functions the public headers declare, so that a
# package built against these needs only the version its symbols came with:
# 2022.1.0 brought liblumee9's and liblumcore's, this version liblumcrc's.
set(lum_symbols "")
foreach(library_header IN ITEMS "lumee9|LUM_API|include/lumee9.h|2022.1.0" "lumcore|LUMCORE_API|core/lumcore.h|2022.1.0"
                                "lumcrc|LUMCRC_API|include/lumcrc.h|${PROJECT_VERSION}")
  string(REPLACE "|" ";" fields "${library_header}")
  list(GET fields 0 library)
  list(GET fields 1 api)
  list(GET fields 2 header)
  list(GET fields 3 since)
  string(APPEND lum_symbols "lib${library}.so.${LUM_ABI_VERSION} liblumee9-${LUM_ABI_VERSION} #MINVER#\n"
                            "* Build-Depends-Package: liblumee9-dev\n")
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} declarations REGEX "^${api} ")
  foreach(declaration IN LISTS declarations)
    string(REGEX MATCH "([A-Za-z0-9_]+)\\(" _ "${declaration}")
    string(APPEND lum_symbols " ${CMAKE_MATCH_1}@Base ${since}\n")
  endforeach()
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/debian/symbols "${lum_symbols}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/triggers ${PROJECT_BINARY_DIR}/debian/symbols)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME liblumee9-${LUM_ABI_VERSION})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# A shlibs file (only the runtime package has libraries), so that packages
# built against them depend on it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# Each description's first line is its package's summary (with no
# CPACK_PACKAGE_DESCRIPTION_SUMMARY, cpack puts none in front of it); an empty
# line separates paragraphs.
set(lum_requirement "The x86-64 build needs a processor with AVX and PCLMULQDQ: Intel Core
from Sandy Bridge and AMD from Bulldozer on (some Pentium, Celeron and Atom
models lack AVX).")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "fast MSB-first CRCs for 5G/LTE, T10-DIF and any polynomial (shared libraries)
The 16-bit and the three 24-bit CRCs of 3GPP TS 38.212 over bytes and bit
runs, and a generic MSB-first CRC of width 8, 16, 24 or 32 for any polynomial,
with carry-less multiplication at up to 512 bits a step; and liblumcrc, every
parametrised CRC of width 1 to 64 in either bit order. This package holds the
libraries and their core library.

${lum_requirement}")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME liblumee9-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_DEV_DESCRIPTION "fast MSB-first CRCs for 5G/LTE, T10-DIF and any polynomial (development files)
Headers, the unversioned library links, static libraries where built, the
CMake package (find_package(lumee9)), the pkg-config file and the manual
pages of the C interface (man 3 lumee9).

${lum_requirement}")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME lumcrc)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_TOOL_DEPENDS runtime)
set(CPACK_COMPONENT_TOOL_DESCRIPTION "cksum-like command for the lumee9 CRCs and catalogue CRC models
lumcrc prints the CRC of files or standard input for the library's CRCs,
every model of the CRC catalogue (CRC-32, CRC-32C, CRC-16/MODBUS, ...) or any
parameters, and checks the lines it wrote or sha256sum-, rhash- and SFV-style
checksum files. With --cksum it prints what cksum prints, and it spreads one
large file over all cores.

${lum_requirement}")

include(CPack)
