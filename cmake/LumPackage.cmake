# `cmake --install` and `cpack -G DEB`: the three libraries, the public headers,
# the tool, a CMake package (find_package(lumee9) gives lumee9::lumee9,
# lumee9::lumcrc and lumee9::lumcore), pkg-config files and the documents, in
# three components:
#   runtime  the shared libraries, LICENSE, README, CHANGELOG and the guides in docs/
#   dev      headers, static libraries, the unversioned .so links, the CMake
#            package, the pkg-config file and the section-3 manual pages
#   tool     bin/lumcrc and its man page
include(CMakePackageConfigHelpers)

set(LUM_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/lumee9)

# Installed files find each other by relative paths, wherever the tree is put:
# the libraries find the core beside themselves, the tool finds them from bin/. In
# /usr the loader finds them anyway, and distributions want no rpath there.
file(RELATIVE_PATH lib_from_bin /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
file(RELATIVE_PATH LUM_PREFIX_FROM_PCDIR /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" LUM_PREFIX_FROM_PCDIR "${LUM_PREFIX_FROM_PCDIR}")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set_target_properties(lumee9 lumcrc_library PROPERTIES INSTALL_RPATH "$ORIGIN")
  if(TARGET lumcrc)
    set_target_properties(lumcrc PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
  endif()
endif()

install(TARGETS lumee9 lumcrc_library lumcore EXPORT lumee9Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TARGET lumcrc)
  install(TARGETS lumcrc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/include/lumee9.h ${PROJECT_SOURCE_DIR}/include/lumcrc.h
              ${PROJECT_SOURCE_DIR}/core/lumcore.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
# The guides the README links to, beside it as in the tree.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT runtime
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "man" EXCLUDE)

# The C interface's manual pages: one per family, and a link for every other
# name on it, so that `man lumsCRC24a_8u` finds its family's page.
set(lum_man_pages lumee9 lumsCRC16_8u lumsCRC16_1u lumsCRC_8u)
set(lum_man_links
  lumeGetLibVersion=lumee9
  lumsCRC24a_8u=lumsCRC16_8u lumsCRC24b_8u=lumsCRC16_8u lumsCRC24c_8u=lumsCRC16_8u
  lumsCRC24a_1u=lumsCRC16_1u lumsCRC24b_1u=lumsCRC16_1u lumsCRC24c_1u=lumsCRC16_1u
  lumsGenCRCOptPoly_8u=lumsCRC_8u)
list(TRANSFORM lum_man_pages PREPEND ${PROJECT_SOURCE_DIR}/docs/man/)
list(TRANSFORM lum_man_pages APPEND .3)
install(FILES ${lum_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 COMPONENT dev)
foreach(link IN LISTS lum_man_links)
  string(REPLACE "=" ";" names ${link})
  list(GET names 0 name)
  list(GET names 1 page)
  install(CODE "file(CREATE_LINK ${page}.3 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man3/${name}.3\" SYMBOLIC)"
          COMPONENT dev)
endforeach()

# A shared and a static build install side by side: each brings its own
# targets file, and lumee9Config.cmake picks one.
if(BUILD_SHARED_LIBS)
  set(LUM_LIBRARY_TYPE shared)
else()
  set(LUM_LIBRARY_TYPE static)
endif()
install(EXPORT lumee9Targets NAMESPACE lumee9:: FILE lumee9Targets-${LUM_LIBRARY_TYPE}.cmake
  DESTINATION ${LUM_CMAKE_PACKAGE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/lumee9Config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/lumee9Config.cmake
  INSTALL_DESTINATION ${LUM_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/lumee9ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lumee9Config.cmake ${CMAKE_CURRENT_BINARY_DIR}/lumee9ConfigVersion.cmake
  DESTINATION ${LUM_CMAKE_PACKAGE_DIR} COMPONENT dev)

configure_file(${CMAKE_CURRENT_LIST_DIR}/lumee9.pc.in ${CMAKE_CURRENT_BINARY_DIR}/lumee9.pc @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lumcrc.pc.in ${CMAKE_CURRENT_BINARY_DIR}/lumcrc.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lumee9.pc ${CMAKE_CURRENT_BINARY_DIR}/lumcrc.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

include(LumDebian)
