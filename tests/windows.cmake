# Tests of the Windows build only: the DLLs as PE files, read on the host, and
# lumee9.dll as a Windows program loads it.

# library_exports reads the export and import tables with objdump.
set(LUM_PE_CHECK_ARGS -DOBJDUMP=${CMAKE_OBJDUMP} -DCORE_IMPORTS=ownGetFeature)
add_test(NAME core_exports
  COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:lumcore> -DHEADER=${PROJECT_SOURCE_DIR}/core/lumcore.h
          -DAPI=LUMCORE_API -DCOUNT=1 -DOBJDUMP=${CMAKE_OBJDUMP} -DCORE_IMPORTS=
          -P ${CMAKE_CURRENT_SOURCE_DIR}/check_exports.cmake)

foreach(dll lumee9 lumcore)
  add_test(NAME ${dll}_version_resource
    COMMAND ${CMAKE_COMMAND} -DWINDRES=${CMAKE_RC_COMPILER} -DLIBRARY=$<TARGET_FILE:${dll}>
            -DNUMBERS=${LUM_VERSION_MAJOR},${LUM_VERSION_MINOR},${LUM_VERSION_PATCH},0 "-DTEXT=${LUM_VERSION_TEXT}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/check_version_resource.cmake)
endforeach()

add_executable(lum_windows_tests test_windows_dll.cpp)
target_include_directories(lum_windows_tests PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(lum_windows_tests PRIVATE version GTest::gtest_main)
add_dependencies(lum_windows_tests lumee9)  # loaded at run time, not linked
lum_warnings(lum_windows_tests)
gtest_discover_tests(lum_windows_tests DISCOVERY_MODE PRE_TEST)
