// SPDX-License-Identifier: MIT
// The publisher's offer to write programs to order (main-menu key "4").
#pragma once

#include "catalogue/screen_id.h"

namespace console {
class Console;
}

namespace catalogue {

struct CatalogueState;

// Shows the page until any key is pressed, then leads back to the menu.
ScreenId runCustomProgramsPage(console::Console& console, const CatalogueState& state);

}  // namespace catalogue
