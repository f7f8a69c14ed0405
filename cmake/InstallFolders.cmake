# SPDX-License-Identifier: MIT
# Run by `cmake --install` (install(SCRIPT) in InstallLayout.cmake) before
# and after the files are copied, with INSTALL_FOLDERS_STEP "before" or
# "after" and INSTALL_FOLDERS, the folders the install puts files in and
# their parents, relative to the prefix. CMake makes folders with mkdir,
# so the installer's umask cuts their mode down (0700 under umask 077,
# 0750 under 027), CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS or not. The
# folders that were not there before are set to 0755 afterwards; folders
# that were there already are left as they were.
set(install_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
if(INSTALL_FOLDERS_STEP STREQUAL "before")
  set(INSTALL_FOLDERS_MADE "")
  # The prefix itself, and any of its parents it brings along.
  set(folder "${install_root}")
  while(NOT EXISTS "${folder}")
    list(APPEND INSTALL_FOLDERS_MADE "${folder}")
    get_filename_component(parent "${folder}" DIRECTORY)
    if(parent STREQUAL folder)
      break()
    endif()
    set(folder "${parent}")
  endwhile()
  foreach(folder IN LISTS INSTALL_FOLDERS)
    if(IS_ABSOLUTE "${folder}")
      set(folder "$ENV{DESTDIR}${folder}")
    else()
      set(folder "${install_root}/${folder}")
    endif()
    if(NOT EXISTS "${folder}")
      list(APPEND INSTALL_FOLDERS_MADE "${folder}")
    endif()
  endforeach()
else()
  foreach(folder IN LISTS INSTALL_FOLDERS_MADE)
    if(IS_DIRECTORY "${folder}")
      file(CHMOD "${folder}" DIRECTORY_PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
endif()
