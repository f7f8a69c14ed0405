# Where an installation puts things, and what the programs are told of it.

include(GNUInstallDirs)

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
