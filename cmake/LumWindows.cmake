# Windows packaging: one folder for DLLs and programs, no MinGW runtime DLL in
# any of them, and DLLs named as Windows names them, with a version resource.
enable_language(RC)

# The loader looks beside the program first, so the tests find both DLLs.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
# libgcc, libstdc++, winpthread and libssp go into each binary that needs them:
# the imports stay the operating system's DLLs and our own.
string(APPEND CMAKE_EXE_LINKER_FLAGS " -static")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -static")

# <target>.dll with no lib prefix and a version resource made from the same
# settings as the version record. A static library keeps its usual name and
# carries no resource, which would end up in the programs that link it.
function(lum_windows_dll target description)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "SHARED_LIBRARY")
    return()
  endif()
  set(LUM_RC_FILE_NAME ${target}.dll)
  set(LUM_RC_DESCRIPTION "${description}")
  set(rc ${LUM_GENERATED_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()

if(LUM_BUILD_TESTS AND LUM_WINE)
  include(LumWineSession)
endif()

# mingw-w64's GCC does not realign the stack for 32- and 64-byte vector
# spills (GCC bug 54412): the assembler writes every aligned vector move as
# an unaligned one, so that a wide kernel that spills cannot fault.
add_compile_options(-Wa,-muse-unaligned-vector-move)
