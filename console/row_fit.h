// SPDX-License-Identifier: MIT
// Showing the 25-row screen in a shorter window (80x24, the size most
// terminals open at; 80x23 in tmux under its status line): as many rows that
// show nothing as the window lacks are left out, and the rows below them
// move up.
#pragma once

#include <optional>
#include <vector>

#include "console/screen.h"

namespace console {

// Frame rows (1-based, ascending) that a window leaves out.
using RowsLeftOut = std::vector<int>;

// Whether `row` of the frame shows nothing: every cell blank, in one
// background colour, and not the row of a visible cursor.
bool showsNothing(const Frame& frame, int row);

// How many rows a window needs to show `frame`: 25 less the rows that show
// nothing.
int rowsNeeded(const Frame& frame);

// The rows to leave out of `frame` so that it fits a window of
// `windowRows` rows: the rows of `previous` that still show nothing first,
// so that rows do not jump from frame to frame; then the lowest others
// (the fewest rows move). Empty when the window holds the whole frame;
// nothing when the frame has too few rows that show nothing.
std::optional<RowsLeftOut> rowsToLeaveOut(const Frame& frame, int windowRows,
                                          const RowsLeftOut& previous);

// The frame as the shorter window shows it: the rows left out gone, the rows
// below them higher, the cursor with them. The rows freed at the bottom are
// blank and never drawn.
Frame withRowsLeftOut(const Frame& frame, const RowsLeftOut& leftOut);

// The frame row that a window row shows (1-based), for mouse positions; with
// no row left out they are the same.
int frameRowOf(int windowRow, const RowsLeftOut& leftOut);

}  // namespace console
