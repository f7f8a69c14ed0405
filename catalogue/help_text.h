// SPDX-License-Identifier: MIT
// What `tallybook --help` tells beyond its options.
#pragma once

#include "console/command_line.h"

namespace catalogue {

extern const console::ProgramAbout kTallybookAbout;

}  // namespace catalogue
