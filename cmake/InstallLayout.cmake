# SPDX-License-Identifier: MIT
# Where `cmake --install` puts things, and what the programs are told of it.
#
#   bin/fablewick, bin/tallybook
#   share/tallybook/catdb.dat                      the descriptions
#   share/man/man1/fablewick.1.gz, tallybook.1.gz  the manuals
#   share/applications/*.desktop                   the desktop's menu entries
#   share/icons/hicolor/scalable/apps/*.svg        their icons
#   share/metainfo/*.metainfo.xml                  their software centre entries
#   share/doc/fablewick-tallybook/                 copyright and changelog

# The name the package goes by; a Debian package name has no underscores.
set(PACKAGE_NAME fablewick-tallybook)
set(CMAKE_INSTALL_DOCDIR "share/doc/${PACKAGE_NAME}" CACHE PATH "Documentation (DOCDIR)")
include(GNUInstallDirs)

# Folders made by the install are 0755 whatever the umask of the one who
# builds or installs: a package built under umask 077 would otherwise ship
# folders that nobody else may enter. CMake asks for this mode, but its
# mkdir goes through the umask, so cmake/InstallFolders.cmake sets it once
# the files are in (install_layout below).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The programs find their installed data relative to their own binary, so
# an installed tree works whatever prefix it was installed under; the
# configured folder is only the fallback where the binary cannot be found.
file(RELATIVE_PATH DATA_FROM_BINARIES
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR})
add_library(build_facts INTERFACE)
target_compile_definitions(build_facts INTERFACE
  PROJECT_VERSION_TEXT="${PROJECT_VERSION}"
  DATA_FROM_BINARIES="${DATA_FROM_BINARIES}"
  INSTALLED_DATA_ROOT="${CMAKE_INSTALL_FULL_DATADIR}")

# Manuals and the changelog are installed compressed, as man and Debian
# expect; -n keeps the name and time out of the archive, so the same text
# always gives the same bytes. gzip is on every system that has man. The
# compressed copy is built with the programs named after `destination` (a
# manual with its program), so a build of one program has it ready.
find_program(GZIP_PROGRAM gzip)
function(install_compressed source destination)
  get_filename_component(name ${source} NAME)
  if(NOT GZIP_PROGRAM)
    install(FILES ${source} DESTINATION ${destination})
    return()
  endif()
  set(copy ${CMAKE_BINARY_DIR}/compressed/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${GZIP_PROGRAM} -9 -n -f ${copy}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  add_custom_target(compressed_${name} ALL DEPENDS ${copy}.gz)
  foreach(program IN LISTS ARGN)
    add_dependencies(${program} compressed_${name})
  endforeach()
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

function(install_layout)
  # `cmake --install` after a build of part of the tree (tools/run builds
  # one program) first builds the rest of what it installs, and stops
  # before copying anything if that fails: never half an install.
  install(CODE "
    execute_process(
      COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\" --target fablewick tallybook
      RESULT_VARIABLE built)
    if(NOT built EQUAL 0)
      message(FATAL_ERROR \"Building the programs for the install failed; nothing was installed.\")
    endif()")
  # Every folder the install puts files in, and its parents.
  set(folders "")
  foreach(destination ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/tallybook
      ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DATADIR}/applications
      ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps ${CMAKE_INSTALL_DATADIR}/metainfo
      ${CMAKE_INSTALL_DOCDIR})
    while(destination AND NOT destination STREQUAL "/" AND NOT destination STREQUAL ".")
      list(APPEND folders ${destination})
      get_filename_component(destination ${destination} DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  install(CODE "set(INSTALL_FOLDERS \"${folders}\")\nset(INSTALL_FOLDERS_STEP before)")
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallFolders.cmake)
  install(TARGETS fablewick tallybook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(TARGET catdb)
    install(FILES ${CMAKE_BINARY_DIR}/catdb.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/tallybook)
  endif()
  foreach(program fablewick tallybook)
    install_compressed(${CMAKE_SOURCE_DIR}/man/${program}.1 ${CMAKE_INSTALL_MANDIR}/man1 ${program})
    install(FILES ${CMAKE_SOURCE_DIR}/desktop/${program}.desktop
      DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/desktop/${program}.metainfo.xml
      DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${CMAKE_SOURCE_DIR}/desktop/${program}.svg
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install_compressed(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR} fablewick tallybook)
  install(CODE "set(INSTALL_FOLDERS_STEP after)")
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallFolders.cmake)
endfunction()
