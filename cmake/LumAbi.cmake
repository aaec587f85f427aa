# The ABI of the shared libraries, kept in abi/<SONAME>.abi: the target
# abi-check fails when what the build exports differs from the committed
# baseline (CI runs it), abi-baseline rewrites the baseline from the build.
find_program(LUM_ABIDW abidw)
find_program(LUM_ABIDIFF abidiff)
if(NOT LUM_ABIDW OR NOT LUM_ABIDIFF)
  message(STATUS "abidw or abidiff (abigail-tools) not found: no ABI check")
  return()
endif()

add_custom_target(abi-check)
add_custom_target(abi-baseline)
foreach(library lumee9:include/lumee9.h lumcrc_library:include/lumcrc.h lumcore:core/lumcore.h)
  string(REPLACE ":" ";" fields "${library}")
  list(GET fields 0 target)
  list(GET fields 1 header)
  foreach(action check update)
    set(step abi-${action}-${target})
    add_custom_target(${step}
      COMMAND ${CMAKE_COMMAND} -DACTION=${action} -DLIBRARY=$<TARGET_FILE:${target}>
              -DHEADER=${PROJECT_SOURCE_DIR}/${header}
              -DBASELINE=${PROJECT_SOURCE_DIR}/abi/$<TARGET_SONAME_FILE_NAME:${target}>.abi
              -DABIDW=${LUM_ABIDW} -DABIDIFF=${LUM_ABIDIFF} -DWORK_DIR=${PROJECT_BINARY_DIR}/abi
              -P ${CMAKE_CURRENT_LIST_DIR}/abi.cmake
      DEPENDS ${target}
      VERBATIM)
  endforeach()
  add_dependencies(abi-check abi-check-${target})
  add_dependencies(abi-baseline abi-update-${target})
endforeach()
