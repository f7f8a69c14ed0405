// SPDX-License-Identifier: MIT
// "Total so far": the running total at the right end of row 25, shown on the
// main menu and on the category screens.
#pragma once

#include <string>

namespace console {
class Console;
}

namespace catalogue {

struct CatalogueState;

// The ten characters shown for a running total: "$##,###.##", or dashes
// once the total is past what the screen reserves for it.
std::string totalDisplayText(float runningTotal);

// Writes it at row 25, column 70, in 7 on 1, without a line end. The total
// is redrawn after every change of the order, so this is also where the
// console learns whether quitting now would lose an order.
void drawTotalDisplay(console::Console& console, const CatalogueState& state);

}  // namespace catalogue
