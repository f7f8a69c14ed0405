// SPDX-License-Identifier: MIT
// What `fablewick --help` tells beyond its options.
#pragma once

#include "console/command_line.h"

namespace story {

extern const console::ProgramAbout kFablewickAbout;

}  // namespace story
