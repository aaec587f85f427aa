# lum_python_with(<var> <module>...): the first interpreter that imports every
# module, Debian's first (the peers and numpy come from its packages), then the
# one CMake finds; empty when none does.
function(lum_python_with out)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  list(JOIN ARGN ", " modules)
  foreach(candidate /usr/bin/python3 ${Python3_EXECUTABLE})
    if(EXISTS "${candidate}")
      execute_process(COMMAND ${candidate} -c "import ${modules}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
      if(status EQUAL 0)
        set(${out} ${candidate} PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# An interpreter that loads an ASan-built library needs the runtime first; the
# leaks it reports are the interpreter's own, not ours.
function(lum_python_test_preloads_sanitizer test)
  if(LUM_SANITIZE MATCHES "address")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${asan_runtime};ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()
