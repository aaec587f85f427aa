# GoogleTest: the installed package, or in a cross build the sources that
# Debian's googletest package ships, built for the target.
if(CMAKE_CROSSCOMPILING)
  set(LUM_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, built in cross builds")
  set(BUILD_GMOCK OFF CACHE BOOL "Build GoogleMock")
  set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest")
  # Static, whatever kind our own libraries are: the test programs link the
  # runtime libraries statically, and a GoogleTest DLL would bring its own.
  block(SCOPE_FOR VARIABLES)
    set(BUILD_SHARED_LIBS OFF)
    add_subdirectory(${LUM_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endblock()
else()
  find_package(GTest REQUIRED)
endif()
