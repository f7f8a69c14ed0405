// SPDX-License-Identifier: MIT
// The three category order screens: the products of one category with
// their quantities, a highlight moved by the cursor keys, quantities typed
// in place and the running total kept current.
#pragma once

#include "catalogue/screen_id.h"

namespace console {
class Console;
}

namespace catalogue {

struct CatalogueState;

enum class Category { Schools, Teachers, Students };

// Draws the category's screen and runs its key loop until ESC, which leads
// back to the main menu. F2 and Enter show the highlighted product's
// description and then draw this screen again around the same product.
ScreenId runCategoryScreen(console::Console& console, CatalogueState& state, Category category);

}  // namespace catalogue
