// SPDX-License-Identifier: MIT
// The title screen, shown once at start-up, and the header of the later
// screens.
#pragma once

#include "story/flow.h"

namespace console {
class Console;
}

namespace story {

Step showTitleScreen(console::Console& console);

// The product name on row 1 and today's date on row 2, at column 35.
void drawHeader(console::Console& console);

// Colours 7 on 0 and a cleared screen: how the program leaves.
Step endProgram(console::Console& console);

}  // namespace story
