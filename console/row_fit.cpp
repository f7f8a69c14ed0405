// SPDX-License-Identifier: MIT
#include "console/row_fit.h"

#include <cstdint>

namespace console {

namespace {

// The codes the PC shows as an empty cell.
bool isBlank(std::uint8_t code) { return code == 0 || code == ' ' || code == 255; }

}  // namespace

bool showsNothing(const Frame& frame, int row) {
  if (row < 1 || row > kRows) return false;
  if (frame.cursorVisible && frame.cursorRow == row) return false;
  const std::uint8_t background = frame.at(row, 1).background;
  for (int column = 1; column <= kColumns; ++column) {
    const Cell& cell = frame.at(row, column);
    if (!isBlank(cell.code) || cell.background != background) return false;
  }
  return true;
}

int rowToLeaveOut(const Frame& frame, int previous) {
  if (showsNothing(frame, previous)) return previous;
  for (int row = kRows; row >= 1; --row) {
    if (showsNothing(frame, row)) return row;
  }
  return 0;
}

Frame withRowLeftOut(const Frame& frame, int leftOut) {
  if (leftOut < 1 || leftOut > kRows) return frame;
  Frame shown = frame;
  for (int row = leftOut; row < kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      shown.at(row, column) = frame.at(row + 1, column);
    }
  }
  for (int column = 1; column <= kColumns; ++column) shown.at(kRows, column) = Cell{' ', 7, 0};
  if (frame.cursorRow > leftOut) shown.cursorRow = frame.cursorRow - 1;
  return shown;
}

int frameRowOf(int windowRow, int leftOut) {
  if (leftOut < 1 || windowRow < leftOut) return windowRow;
  return windowRow + 1;
}

}  // namespace console
