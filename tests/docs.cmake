# What the documents tell a user, checked once (not per fold width): the
# header's contracts against calls, and the code blocks of the README and of
# docs/ run as a reader would run them (doc_blocks.py says how).
# The header is read by its path in the source tree, which a Windows program
# under Wine would see by another name; the native and AArch64 runs check it.
if(NOT WIN32)
  add_executable(lum_header_contract_tests test_header_contract.cpp)
  target_compile_definitions(lum_header_contract_tests PRIVATE LUM_PUBLIC_HEADER="${PROJECT_SOURCE_DIR}/include/lumee9.h")
  target_link_libraries(lum_header_contract_tests PRIVATE lumee9 GTest::gtest_main)
  lum_warnings(lum_header_contract_tests)
  # GCC 12's <regex> trips its own maybe-uninitialized warning under the
  # sanitizers at -O2 (inside std::function); the test's code is not at fault.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(lum_header_contract_tests PRIVATE -Wno-maybe-uninitialized)
  endif()
  gtest_discover_tests(lum_header_contract_tests DISCOVERY_MODE PRE_TEST)
endif()

# The manual pages as man formats them: groff's every warning is a fault.
find_program(LUM_GROFF groff)
if(LUM_GROFF)
  file(GLOB lum_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.3)
  add_test(NAME man_pages_format_cleanly COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_man_pages.sh ${lum_man_pages})
endif()

# The blocks call the tool and the Python package, and the bit arrays need
# numpy: Debian's interpreter where it has numpy, as the tool's tests take it.
lum_python_with(lum_docs_python numpy)
if(NOT lum_docs_python OR NOT TARGET lumcrc OR NOT TARGET lumee9_python)
  message(STATUS "The documents' code blocks need lumcrc, the Python extension and numpy: not run")
  return()
endif()
# A document's programs are built as a reader builds them, with no sanitizer,
# which a sanitized library would need.
if(LUM_SANITIZE)
  return()
endif()
file(GLOB lum_documents CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
foreach(document ${PROJECT_SOURCE_DIR}/README.md ${lum_documents})
  get_filename_component(name ${document} NAME_WE)
  add_test(NAME doc_blocks_${name}
           COMMAND ${lum_docs_python} ${CMAKE_CURRENT_SOURCE_DIR}/doc_blocks.py --source ${PROJECT_SOURCE_DIR}
                   --build ${PROJECT_BINARY_DIR} --python ${lum_docs_python} --cc ${CMAKE_C_COMPILER} ${document})
endforeach()
