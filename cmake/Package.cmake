# SPDX-License-Identifier: MIT
# The Debian package of both programs, made by CPack from what
# `cmake --install` puts in place (cmake/InstallLayout.cmake). tools/package
# configures the build for /usr with Debian's compiler flags, builds it,
# runs cpack and checks the result with lintian.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Fablewick and Tallybook developers <developers@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's story maker and software catalogue for the terminal")
# Shown under the summary by the package tools, which fill the lines as
# one paragraph.
set(CPACK_PACKAGE_DESCRIPTION
  "Two full-screen programs for the text terminal, on an 80-column by
25-row colour screen. fablewick asks a child's name, a friend's name and
six picks, then tells five stories woven from the answers, to read page by
page or to print. tallybook is a publisher's software catalogue with an
order form: quantities with a running total, a description of every
program, and the order form printed or saved to a file.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The print queue's commands (lpstat, lp) are used where they exist;
# without them printouts go to lpt1.txt.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
# Depends on exactly the shared libraries the binaries use, as
# dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's owners and modes (root, 0755 and 0644) whatever the build
# machine's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
