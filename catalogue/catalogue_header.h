// SPDX-License-Identifier: MIT
// The two rows at the top of every catalogue screen: the publisher's header
// line and today's date.
#pragma once

namespace console {
class Console;
}

namespace catalogue {

struct CatalogueState;

// Row 1 at the header column in 3 on 1; row 2, column 35, in 2 on 1. The
// date is read afresh each time, so a screen drawn after midnight shows the
// new day.
void drawCatalogueHeader(console::Console& console, const CatalogueState& state);

}  // namespace catalogue
