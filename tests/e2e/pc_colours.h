// SPDX-License-Identifier: MIT
// The PC text palette entries the two programs use, by their PC numbers:
// the same names the programs draw with.
#pragma once

#include "console/palette.h"

namespace e2e {
namespace pc = console::palette;
}  // namespace e2e
