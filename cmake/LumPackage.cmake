# `cmake --install`: the two libraries, the public headers, the tool, a CMake
# package (find_package(lumee9) gives lumee9::lumee9 and lumee9::lumcore) and
# a pkg-config file.
include(CMakePackageConfigHelpers)

set(LUM_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/lumee9)

# Installed files find each other by relative paths, wherever the tree is put:
# the library finds the core beside itself, the tool finds both from bin/.
file(RELATIVE_PATH lib_from_bin /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
file(RELATIVE_PATH LUM_PREFIX_FROM_PCDIR /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" LUM_PREFIX_FROM_PCDIR "${LUM_PREFIX_FROM_PCDIR}")
set_target_properties(lumee9 PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(lumcrc PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")

install(TARGETS lumee9 lumcore EXPORT lumee9Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS lumcrc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/lumee9.h ${PROJECT_SOURCE_DIR}/core/lumcore.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT lumee9Targets NAMESPACE lumee9:: DESTINATION ${LUM_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/lumee9Config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/lumee9Config.cmake
  INSTALL_DESTINATION ${LUM_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/lumee9ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lumee9Config.cmake ${CMAKE_CURRENT_BINARY_DIR}/lumee9ConfigVersion.cmake
  DESTINATION ${LUM_CMAKE_PACKAGE_DIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/lumee9.pc.in ${CMAKE_CURRENT_BINARY_DIR}/lumee9.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lumee9.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
