// SPDX-License-Identifier: MIT
// The hub of the catalogue: the program starts here, every other screen
// returns here, and the program ends from here.
#pragma once

#include "catalogue/screen_id.h"

namespace console {
class Console;
}

namespace catalogue {

struct CatalogueState;

// Draws the main menu in full and runs its key loop: "1"-"3" open the
// category screens, "4" the custom-programs page, "5" the order form, "6"
// resets the order in place, ESC clears the screen and ends the program.
ScreenId runMainMenu(console::Console& console, CatalogueState& state);

}  // namespace catalogue
