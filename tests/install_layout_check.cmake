# SPDX-License-Identifier: MIT
# Installs the build into a fresh folder, as `cmake --install` would for a
# user, and checks that each file lands where its reader looks: the shell's
# PATH, man, the desktop's menu, icon theme and software centre, and tallybook itself for its
# descriptions. Run by ctest as `install_layout`, with BUILD_DIR and PREFIX.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
  bin/fablewick
  bin/tallybook
  share/tallybook/catdb.dat
  share/applications/fablewick.desktop
  share/applications/tallybook.desktop
  share/icons/hicolor/scalable/apps/fablewick.svg
  share/icons/hicolor/scalable/apps/tallybook.svg
  share/metainfo/fablewick.metainfo.xml
  share/metainfo/tallybook.metainfo.xml
  share/doc/fablewick-tallybook/copyright)
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# Manuals and the changelog compressed where gzip is, as man reads them.
foreach(path share/man/man1/fablewick.1 share/man/man1/tallybook.1 share/doc/fablewick-tallybook/changelog)
  if(NOT EXISTS "${PREFIX}/${path}.gz" AND NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
foreach(program fablewick tallybook)
  if(NOT IS_DIRECTORY "${PREFIX}/bin" OR IS_DIRECTORY "${PREFIX}/bin/${program}")
    message(FATAL_ERROR "bin/${program} is not a program")
  endif()
endforeach()

# The installed tallybook looks for its descriptions in the installed copy.
get_filename_component(prefix "${PREFIX}" REALPATH)
execute_process(
  COMMAND "${PREFIX}/bin/tallybook" --help
  RESULT_VARIABLE status OUTPUT_VARIABLE help)
string(FIND "${help}" "${prefix}/share/tallybook/catdb.dat" at)
if(NOT status EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "tallybook --help (${status}) does not name ${prefix}/share/tallybook/catdb.dat:\n${help}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
