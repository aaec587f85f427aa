# What the documents tell a user, checked once (not per fold width): the
# header's contracts against calls.
add_executable(lum_header_contract_tests test_header_contract.cpp)
target_compile_definitions(lum_header_contract_tests PRIVATE LUM_PUBLIC_HEADER="${PROJECT_SOURCE_DIR}/include/lumee9.h")
target_link_libraries(lum_header_contract_tests PRIVATE lumee9 GTest::gtest_main)
lum_warnings(lum_header_contract_tests)
gtest_discover_tests(lum_header_contract_tests DISCOVERY_MODE PRE_TEST)
