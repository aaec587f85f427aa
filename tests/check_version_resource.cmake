# A Windows DLL's version resource, read back with windres, carries the build's
# version settings: the numbers in the binary fields, the version text in the
# version strings and the DLL's own file name.
#   -DWINDRES=<windres> -DLIBRARY=<dll> -DNUMBERS=<a,b,c,d> -DTEXT=<version text>
execute_process(COMMAND ${WINDRES} -i "${LIBRARY}" -O rc OUTPUT_VARIABLE rc COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(file_name "${LIBRARY}" NAME)
string(REPLACE "," ", *" numbers "${NUMBERS}")
set(expected
  "FILEVERSION ${numbers}\n"
  "PRODUCTVERSION ${numbers}\n"
  "VALUE \"FileVersion\", \"${TEXT}\""
  "VALUE \"ProductVersion\", \"${TEXT}\""
  "VALUE \"InternalName\", \"${file_name}\""
  "VALUE \"OriginalFilename\", \"${file_name}\"")
foreach(pattern IN LISTS expected)
  string(REGEX REPLACE "([().])" "\\\\\\1" pattern "${pattern}")
  if(NOT rc MATCHES "${pattern}")
    message(FATAL_ERROR "${file_name}: no ${pattern} in its version resource:\n${rc}")
  endif()
endforeach()
message(STATUS "${file_name}: ${NUMBERS}, \"${TEXT}\"")
