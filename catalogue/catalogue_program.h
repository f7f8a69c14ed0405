// SPDX-License-Identifier: MIT
// The catalogue program from its main menu to its end.
#pragma once

#include "catalogue/screen_id.h"

namespace console {
class Console;
}

namespace catalogue {

struct CatalogueState;

// Fills the product table, empties the order and runs the program from the
// main menu until the user leaves it with ESC.
void runTallybook(console::Console& console);

// Runs the screens over the given state from `first` until the end. The
// loop, not the screens, moves from one screen to the next, so going round
// the menu any number of times does not deepen the stack.
void runScreens(console::Console& console, CatalogueState& state,
                ScreenId first = ScreenId::MainMenu);

}  // namespace catalogue
