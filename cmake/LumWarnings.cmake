# Warnings for every target of ours; errors too when LUM_WARNINGS_AS_ERRORS is on (CI).
function(lum_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<BOOL:${LUM_WARNINGS_AS_ERRORS}>:-Werror>)
endfunction()
