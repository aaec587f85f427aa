# The two libraries as other projects see them: lumee9::<name> in any build,
# shared with an ABI number of their own or static, as BUILD_SHARED_LIBS says.

# The ABI number, independent of the release: raise it when an export or a
# public record changes so that existing callers would break. abi/ holds the
# ABI that the current number stands for.
set(LUM_ABI_VERSION 1)

# static_define: the macro that tells the library's header not to ask for
# dllimport, which a Windows caller of a static library must not do. A third
# argument names the library to others when the target's own name is taken.
function(lum_public_library target static_define)
  set(public_name ${target})
  if(ARGC GREATER 2)
    set(public_name ${ARGV2})
  endif()
  add_library(lumee9::${public_name} ALIAS ${target})
  if(NOT BUILD_SHARED_LIBS)
    target_compile_definitions(${target} PUBLIC ${static_define})
  elseif(NOT WIN32)  # the DLLs keep their plain names, lumee9.dll and lumcore.dll
    # SONAME lib<name>.so.1; the file's own name adds the release.
    set_target_properties(${target} PROPERTIES
      SOVERSION ${LUM_ABI_VERSION}
      VERSION ${LUM_ABI_VERSION}.${PROJECT_VERSION})
  endif()
endfunction()
