// SPDX-License-Identifier: MIT
// Showing the 25-row screen in a 24-row window, the size most terminals open
// at: one row that shows nothing is left out and the rows below it move up.
#pragma once

#include "console/screen.h"

namespace console {

// Whether `row` of the frame shows nothing: every cell blank, in one
// background colour, and not the row of a visible cursor.
bool showsNothing(const Frame& frame, int row);

// The row to leave out of `frame`: `previous` while it still shows nothing,
// so that rows do not jump from frame to frame; otherwise the lowest row
// that shows nothing (the fewest rows move). 0 when every row shows
// something.
int rowToLeaveOut(const Frame& frame, int previous);

// The frame as the 24-row window shows it: the rows below `leftOut` one row
// higher, the cursor with them. Row 25 is blank and never drawn.
Frame withRowLeftOut(const Frame& frame, int leftOut);

// The frame row that a window row shows (1-based), for mouse positions; with
// no row left out (0) they are the same.
int frameRowOf(int windowRow, int leftOut);

}  // namespace console
