# SPDX-License-Identifier: MIT
# Compiler options shared by every target, as INTERFACE targets.

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall        # the usual suspects
  -Wextra      # unused parameters, sign mix-ups in comparisons
  -Wpedantic   # no compiler extensions sneak in
  -Wshadow     # a local hiding a member is a classic screen-state bug
  -Wconversion -Wno-sign-conversion  # narrowing of float and int, which the number rules care about
)
# CI turns warnings into errors; a user's build never fails on a newer
# compiler's new warning.
option(WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
if(WARNINGS_AS_ERRORS)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()

add_library(project_options INTERFACE)

# SANITIZE=ON builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer; CI runs the tests once more that way.
option(SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SANITIZE)
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# The browser build: C++ exceptions on (the failure report travels as one),
# which Emscripten leaves off unless asked, at compile and at link time.
if(EMSCRIPTEN)
  target_compile_options(project_options INTERFACE -fexceptions)
  target_link_options(project_options INTERFACE -fexceptions)
endif()
