# The ABI that a shared library exports, against its baseline in abi/, or the
# baseline rewritten from the library (ACTION=update). Only the exported
# functions and the types they reach count; abidw reads them from the debug
# information, so the library must be built with -g (RelWithDebInfo or Debug).
#   cmake -DACTION=check|update -DLIBRARY=<file> -DHEADER=<public header> -DBASELINE=<file>
#         -DABIDW=<abidw> -DABIDIFF=<abidiff> -DWORK_DIR=<dir> -P abi.cmake
get_filename_component(name "${BASELINE}" NAME)
set(dump "${WORK_DIR}/${name}")
file(MAKE_DIRECTORY "${WORK_DIR}")
# No paths or compiler settings of this machine in the dump.
execute_process(COMMAND ${ABIDW} --header-file ${HEADER} --drop-private-types --no-corpus-path
                        --no-comp-dir-path --short-locs --type-id-style hash --out-file ${dump} ${LIBRARY}
                COMMAND_ERROR_IS_FATAL ANY)

if(ACTION STREQUAL "update")
  file(COPY_FILE "${dump}" "${BASELINE}")
  message(STATUS "wrote ${BASELINE}")
  return()
endif()

set(advice "If the change is meant, raise LUM_ABI_VERSION (cmake/LumLibrary.cmake) when it breaks existing \
callers, then build the target abi-baseline and commit abi/ with the change.")
if(NOT EXISTS "${BASELINE}")
  message(FATAL_ERROR "no ABI baseline ${BASELINE} for ${LIBRARY}.\n${advice}")
endif()
execute_process(COMMAND ${ABIDIFF} ${BASELINE} ${dump} RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} does not export the ABI of ${BASELINE} (abidiff status ${status}):\n${report}\n${advice}")
endif()
message(STATUS "${name}: the exported ABI is the baseline's")
