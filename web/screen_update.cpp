// SPDX-License-Identifier: MIT
#include "web/screen_update.h"

#include "console/cp437.h"

namespace web {

namespace {

bool rowDiffers(const console::Frame& shown, const console::Frame& next, int row) {
  for (int column = 1; column <= console::kColumns; ++column) {
    if (!(shown.at(row, column) == next.at(row, column))) return true;
  }
  return false;
}

// A pending cursor (column 81, after a character in column 80) shows at 80.
int shownColumn(const console::Frame& frame) {
  return frame.cursorColumn > console::kColumns ? console::kColumns : frame.cursorColumn;
}

bool cursorMoved(const console::Frame& shown, const console::Frame& next) {
  return shown.cursorVisible != next.cursorVisible ||
         (next.cursorVisible &&
          (shown.cursorRow != next.cursorRow || shownColumn(shown) != shownColumn(next)));
}

}  // namespace

std::vector<std::uint16_t> screenUpdate(const console::Frame* shown, const console::Frame& next) {
  std::vector<int> rows;
  for (int row = 1; row <= console::kRows; ++row) {
    if (shown == nullptr || rowDiffers(*shown, next, row)) rows.push_back(row);
  }
  if (rows.empty() && shown != nullptr && !cursorMoved(*shown, next)) return {};

  std::vector<std::uint16_t> update;
  update.reserve(kUpdateHeader + rows.size() * kUpdateRowLength);
  update.push_back(static_cast<std::uint16_t>(next.cursorRow));
  update.push_back(static_cast<std::uint16_t>(shownColumn(next)));
  update.push_back(next.cursorVisible ? 1 : 0);
  update.push_back(static_cast<std::uint16_t>(rows.size()));
  for (const int row : rows) {
    update.push_back(static_cast<std::uint16_t>(row));
    for (int column = 1; column <= console::kColumns; ++column) {
      update.push_back(
          static_cast<std::uint16_t>(console::cp437ToUnicode(next.at(row, column).code)));
    }
    for (int column = 1; column <= console::kColumns; ++column) {
      const console::Cell& cell = next.at(row, column);
      update.push_back(
          static_cast<std::uint16_t>((cell.foreground & 15U) | ((cell.background & 15U) << 4U)));
    }
  }
  return update;
}

}  // namespace web
