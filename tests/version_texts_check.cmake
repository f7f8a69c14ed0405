# SPDX-License-Identifier: MIT
# The texts that name the release, kept in step with the project's version:
# the manuals' footer (.Os), the software centre entries' latest release and
# the package changelog's latest entry. Run by ctest as `version_texts` and
# by tools/package, with SOURCE_DIR, PACKAGE_NAME and VERSION.
set(wrong "")
foreach(program fablewick tallybook)
  file(STRINGS "${SOURCE_DIR}/man/${program}.1" os REGEX "^\\.Os")
  if(NOT os STREQUAL ".Os ${PACKAGE_NAME} ${VERSION}")
    list(APPEND wrong "man/${program}.1 has '${os}', not '.Os ${PACKAGE_NAME} ${VERSION}'")
  endif()
  file(STRINGS "${SOURCE_DIR}/desktop/${program}.metainfo.xml" releases REGEX "<release ")
  list(GET releases 0 latest)
  if(NOT latest MATCHES "version=\"${VERSION}\"")
    list(APPEND wrong "desktop/${program}.metainfo.xml's latest release is not ${VERSION}: ${latest}")
  endif()
endforeach()
file(STRINGS "${SOURCE_DIR}/packaging/changelog" entries REGEX "^[a-z]")
list(GET entries 0 latest)
if(NOT latest MATCHES "^${PACKAGE_NAME} \\(${VERSION}\\) ")
  list(APPEND wrong "packaging/changelog's latest entry is not ${VERSION}: ${latest}")
endif()
if(wrong)
  list(JOIN wrong "\n" wrong)
  message(FATAL_ERROR "The release texts are not all at ${VERSION}; add or change:\n${wrong}")
endif()
