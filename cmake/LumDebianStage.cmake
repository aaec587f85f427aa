# Run by `cpack -G DEB` on each component's staged tree before it is packed
# (CPACK_PRE_BUILD_SCRIPTS): what Debian's policy asks of every package and a
# plain `cmake --install` does not need. Each package gets its copyright file
# and its changelog; manual pages are compressed, static libraries lose their
# debug sections (the shared ones and the tool go to -dbgsym packages), and
# LICENSE leaves /usr/share/doc/lumee9, since the copyright file carries it.
cmake_minimum_required(VERSION 3.25)

# The Debian changelog of a native package, from CHANGELOG.md: one entry per
# "## VERSION (YYYY-MM-DD)" section, each "- " item (and its wrapped lines)
# one "  * " item, prefixed by the "### " heading it stands under.
function(lum_debian_changelog markdown out)
  # Semicolons would split CMake's lists: a control character stands in for them.
  string(ASCII 31 semicolon)
  file(READ ${markdown} text)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(entries "")
  set(version "")
  set(item "")
  set(heading "")
  set(items "")
  macro(flush_item)
    if(item)
      string(REGEX REPLACE "[ ]+" " " item "${item}")
      if(heading)
        set(item "${heading}: ${item}")
      endif()
      list(APPEND items "${item}")
      set(item "")
    endif()
  endmacro()
  macro(flush_entry)
    flush_item()
    if(version)
      execute_process(COMMAND date -u -R -d "${date} 12:00" OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "CHANGELOG.md: '${date}' is no date")
      endif()
      string(APPEND entries "lumee9 (${version}) unstable; urgency=medium\n\n")
      foreach(text IN LISTS items)
        # Wrapped at 78 columns, continuation lines indented under the text.
        set(line "  *")
        string(REPLACE " " ";" words "${text}")
        foreach(word IN LISTS words)
          string(LENGTH "${line} ${word}" length)
          if(length GREATER 78 AND NOT line MATCHES "^ +\\*?$")
            string(APPEND entries "${line}\n")
            set(line "   ")
          endif()
          string(APPEND line " ${word}")
        endforeach()
        string(APPEND entries "${line}\n")
      endforeach()
      string(APPEND entries "\n -- ${CPACK_PACKAGE_CONTACT}  ${stamp}\n\n")
    endif()
    set(items "")
    set(heading "")
  endmacro()
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([0-9][^ ]*) \\(([0-9-]+)\\)")
      flush_entry()
      set(version ${CMAKE_MATCH_1})
      set(date ${CMAKE_MATCH_2})
    elseif(line MATCHES "^## ")
      flush_entry()
      set(version "")  # a section without a release date is not released
    elseif(line MATCHES "^### (.*)")
      set(matched "${CMAKE_MATCH_1}")  # flush_item's own matching replaces CMAKE_MATCH_1
      flush_item()
      set(heading "${matched}")
    elseif(line MATCHES "^- (.*)")
      set(matched "${CMAKE_MATCH_1}")
      flush_item()
      set(item "${matched}")
    elseif(item AND line MATCHES "^  +(.*)")
      string(APPEND item " ${CMAKE_MATCH_1}")
    else()
      flush_item()
    endif()
  endforeach()
  flush_entry()
  if(NOT entries)
    message(FATAL_ERROR "CHANGELOG.md has no released version")
  endif()
  string(REPLACE "${semicolon}" ";" entries "${entries}")
  file(WRITE ${out} "${entries}")
endfunction()

function(lum_gzip file)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
lum_debian_changelog(${CPACK_LUM_CHANGELOG} ${CPACK_TOPLEVEL_DIRECTORY}/changelog.Debian)
file(READ ${CPACK_RESOURCE_FILE_LICENSE} licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" notice "${licence}")
set(holders "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" terms "${licence}")  # the title and the notice
string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REGEX REPLACE "\n" "\n " terms "${terms}")
string(REGEX REPLACE " $" "" terms "${terms}")
set(copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: lumee9

Files: *
Copyright: ${holders}
License: Expat
 ${terms}")

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(root ${staged}/${component})
  set(docdir ${root}/usr/share/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  file(MAKE_DIRECTORY ${docdir})
  file(WRITE ${docdir}/copyright "${copyright}")
  file(COPY_FILE ${CPACK_TOPLEVEL_DIRECTORY}/changelog.Debian ${docdir}/changelog)
  lum_gzip(${docdir}/changelog)
  file(REMOVE ${root}/usr/share/doc/lumee9/LICENSE)

  # Manual pages compressed; links among them point at the compressed names.
  file(GLOB_RECURSE pages LIST_DIRECTORIES false ${root}/usr/share/man/*)
  foreach(page IN LISTS pages)
    if(IS_SYMLINK ${page})
      file(READ_SYMLINK ${page} target)
      file(REMOVE ${page})
      file(CREATE_LINK ${target}.gz ${page}.gz SYMBOLIC)
    elseif(NOT page MATCHES "\\.gz$")
      lum_gzip(${page})
    endif()
  endforeach()

  # The compiler's .comment note is of no use in a package (the debug
  # symbols are split off by cpack after this).
  file(GLOB_RECURSE binaries LIST_DIRECTORIES false ${root}/usr/lib/*.so.* ${root}/usr/bin/*)
  foreach(binary IN LISTS binaries)
    if(NOT IS_SYMLINK ${binary})
      execute_process(COMMAND objcopy --remove-section=.comment ${binary} COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endforeach()
  file(GLOB_RECURSE archives LIST_DIRECTORIES false ${root}/usr/lib/*.a)
  foreach(archive IN LISTS archives)
    execute_process(COMMAND strip --strip-debug --remove-section=.comment --remove-section=.note
                            --enable-deterministic-archives ${archive}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "strip ${archive} failed")
    endif()
  endforeach()
endforeach()
