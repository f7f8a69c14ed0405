// SPDX-License-Identifier: MIT
// The description of one product, read from the optional description file
// "catdb.dat" of 1466-byte records.
#pragma once

namespace console {
class Console;
}

namespace catalogue {

struct CatalogueState;

// Shows the description page of the current product (or the notice that
// the file is missing) until ESC, then returns to the caller with the
// return flag set. Changes no quantity and no total. The file is opened
// and closed within each showing, so a file put in place meanwhile is used
// from the next showing on.
void showDescription(console::Console& console, CatalogueState& state);

}  // namespace catalogue
