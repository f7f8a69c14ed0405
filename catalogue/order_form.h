// SPDX-License-Identifier: MIT
// Main-menu option 5: the ship-to screen, the choice between printer and
// file, and the order form written there.
#pragma once

#include "catalogue/screen_id.h"

namespace console {
class Console;
}

namespace catalogue {

struct CatalogueState;

// Asks for the three ship-to lines and the destination, writes the form to
// "LPT1:" or "order.txt" and leads back to the main menu. An empty order
// goes straight back. ESC at either prompt writes nothing. When the printer
// or the disk fails, the user is told so and the order is kept.
ScreenId runOrderForm(console::Console& console, CatalogueState& state);

}  // namespace catalogue
