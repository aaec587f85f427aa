# Sanitizer and fuzzing builds. Every target of the project is instrumented, the
# library and the core included, so that a fault inside them is reported too.
set(LUM_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined or thread")
option(LUM_BUILD_FUZZERS "Build the libFuzzer targets (clang only)" OFF)

if(LUM_SANITIZE)
  add_compile_options(-fsanitize=${LUM_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${LUM_SANITIZE})
endif()
if(LUM_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "LUM_BUILD_FUZZERS needs clang (libFuzzer)")
  endif()
  # Coverage feedback from the library's own code, not just the fuzz targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Clang puts the sanitizer and fuzzer runtimes into the executable only, so a
# shared library cannot resolve them when it is linked on its own.
set(LUM_LINK_NO_UNDEFINED -Wl,--no-undefined)
if((LUM_SANITIZE OR LUM_BUILD_FUZZERS) AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(LUM_LINK_NO_UNDEFINED "")
endif()
