# The version record's values are build settings; the two texts follow from them.
set(LUM_VERSION_MAJOR 2022 CACHE STRING "Major version (a year)")
set(LUM_VERSION_MINOR 1 CACHE STRING "Minor version")
set(LUM_VERSION_PATCH 0 CACHE STRING "Patch version")
set(LUM_REVISION 0xC8D62893 CACHE STRING "Source revision of the build, a 32-bit number")
set(LUM_TARGET_CODE e9 CACHE STRING "Processor target code, at most three characters")
set(LUM_ISA_NAME AVX CACHE STRING "Instruction-set level that the target code stands for")
set(LUM_DOMAIN_LETTER E CACHE STRING "Domain letter of the library family")
set(LUM_BUILD_DATE "Jan 30 2025" CACHE STRING "Build date as 'Mon D YYYY' (a setting, for reproducible builds)")

math(EXPR LUM_REVISION_HEX "${LUM_REVISION}" OUTPUT_FORMAT HEXADECIMAL)
string(TOLOWER "${LUM_REVISION_HEX}" LUM_REVISION_HEX)
set(LUM_VERSION_TEXT "${LUM_VERSION_MAJOR}.${LUM_VERSION_MINOR}.${LUM_VERSION_PATCH} (r${LUM_REVISION_HEX})")
string(TOUPPER "${LUM_DOMAIN_LETTER}" LUM_DOMAIN_UPPER)
set(LUM_LIBRARY_NAME "lum${LUM_DOMAIN_UPPER} ${LUM_ISA_NAME} (${LUM_TARGET_CODE})")

set(LUM_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/src/frame/version_config.h.in ${LUM_GENERATED_DIR}/version_config.h @ONLY)
