# Run by `cpack -G DEB` on the packages it made (CPACK_POST_BUILD_SCRIPTS).
# - cpack writes postinst and postrm scripts that call ldconfig for a package
#   of shared libraries; Debian has dpkg run ldconfig once, through the
#   trigger the runtime package declares, so the scripts come out again.
# - cpack 3.25 lists the files of a -dbgsym package in its md5sums by their
#   staging paths; they become the paths in the package. Its documents are
#   those of the package it belongs to, by a link, as Debian's dbgsym
#   packages have them.
cmake_minimum_required(VERSION 3.25)

function(lum_repack package)
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${package} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(tree ${CPACK_TOPLEVEL_DIRECTORY}/repack)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  set(runtime_package "^${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME}_.*\\.deb$")
  if(NOT name MATCHES "${runtime_package}" AND NOT name MATCHES "\\.ddeb$")
    continue()
  endif()
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  if(name MATCHES "${runtime_package}")
    file(STRINGS ${tree}/DEBIAN/triggers triggers)
    if(NOT triggers MATCHES "activate-noawait ldconfig")
      message(FATAL_ERROR "${name} declares no ldconfig trigger")
    endif()
    file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  else()
    file(READ ${tree}/DEBIAN/md5sums sums)
    string(REGEX REPLACE "  /[^\n]*-dbgsym/" "  " sums "${sums}")
    file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
    file(STRINGS ${tree}/DEBIAN/control debug_package REGEX "^Package: ")
    string(REGEX REPLACE "^Package: (.*)-dbgsym$" "\\1" owner "${debug_package}")
    file(MAKE_DIRECTORY ${tree}/usr/share/doc)
    file(CREATE_LINK ${owner} ${tree}/usr/share/doc/${owner}-dbgsym SYMBOLIC)
  endif()
  lum_repack(${package})
  file(REMOVE_RECURSE ${tree})
endforeach()
