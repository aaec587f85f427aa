# The Wine session of a test run. `start` boots the private prefix and leaves a
# persistent wineserver with Wine's services running; `stop` ends them all.
# Their output goes to /dev/null: a background process holding a test's output
# pipe open would make ctest wait for it.
# Run in the tests' Wine environment:
#   cmake -DACTION=start|stop -DWINE=<wine> -DWINESERVER=<wineserver> -P wine_session.cmake
set(quiet INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)

if(ACTION STREQUAL "stop")
  execute_process(COMMAND ${WINESERVER} -k ${quiet})
  return()
endif()

file(MAKE_DIRECTORY "$ENV{WINEPREFIX}")
# After a minute without programs the server ends itself, so an interrupted
# run leaves nothing behind for long. It exits at once if one is running.
execute_process(COMMAND ${WINESERVER} -p60 ${quiet})
execute_process(COMMAND ${WINE} wineboot ${quiet} RESULT_VARIABLE booted)
# No crash debugger: a crashing program ends at once with a failure status.
execute_process(COMMAND ${WINE} reg add "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug"
                        /v Debugger /t REG_SZ /d "" /f
                ${quiet} RESULT_VARIABLE configured)
if(NOT booted EQUAL 0 OR NOT configured EQUAL 0)
  message(FATAL_ERROR "Wine session in $ENV{WINEPREFIX} did not start (wineboot: ${booted}, reg: ${configured})")
endif()
