// SPDX-License-Identifier: MIT
#include "console/row_fit.h"

#include <algorithm>
#include <cstdint>

namespace console {

namespace {

// The codes the PC shows as an empty cell.
bool isBlank(std::uint8_t code) { return code == 0 || code == ' ' || code == 255; }

bool contains(const RowsLeftOut& rows, int row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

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

int rowsNeeded(const Frame& frame) {
  int needed = kRows;
  for (int row = 1; row <= kRows; ++row) {
    if (showsNothing(frame, row)) --needed;
  }
  return needed;
}

std::optional<RowsLeftOut> rowsToLeaveOut(const Frame& frame, int windowRows,
                                          const RowsLeftOut& previous) {
  const int lacking = kRows - std::max(windowRows, 0);
  RowsLeftOut chosen;
  if (lacking <= 0) return chosen;
  for (int row : previous) {
    if (static_cast<int>(chosen.size()) < lacking && showsNothing(frame, row) &&
        !contains(chosen, row)) {
      chosen.push_back(row);
    }
  }
  for (int row = kRows; row >= 1 && static_cast<int>(chosen.size()) < lacking; --row) {
    if (showsNothing(frame, row) && !contains(chosen, row)) chosen.push_back(row);
  }
  if (static_cast<int>(chosen.size()) < lacking) return std::nullopt;
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

Frame withRowsLeftOut(const Frame& frame, const RowsLeftOut& leftOut) {
  if (leftOut.empty()) return frame;
  Frame shown = frame;
  int windowRow = 1;
  for (int row = 1; row <= kRows; ++row) {
    if (contains(leftOut, row)) continue;
    for (int column = 1; column <= kColumns; ++column) {
      shown.at(windowRow, column) = frame.at(row, column);
    }
    if (frame.cursorRow == row) shown.cursorRow = windowRow;
    ++windowRow;
  }
  for (; windowRow <= kRows; ++windowRow) {
    for (int column = 1; column <= kColumns; ++column)
      shown.at(windowRow, column) = Cell{' ', 7, 0};
  }
  return shown;
}

int frameRowOf(int windowRow, const RowsLeftOut& leftOut) {
  // Walk the frame's rows, skipping those left out, to the window row's.
  int row = 0;
  for (int shown = 0; shown < windowRow;) {
    ++row;
    if (!contains(leftOut, row)) ++shown;
  }
  return row;
}

}  // namespace console
