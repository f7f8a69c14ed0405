// SPDX-License-Identifier: MIT
#include "console/screen.h"

#include <algorithm>

#include "console/failure.h"

namespace console {

Screen::Screen() {
  for (Cell& cell : frame_.cells) cell = Cell{' ', foreground_, background_};
  syncCursor();
}

void Screen::setColours(int foreground, int background) {
  if (foreground < 0 || foreground > 15 || background < 0 || background > 7) {
    throw Failure(message::kIllegalFunctionCall);
  }
  foreground_ = static_cast<std::uint8_t>(foreground);
  background_ = static_cast<std::uint8_t>(background);
}

void Screen::clear() {
  for (int row = 1; row <= kViewportRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      frame_.at(row, column) = Cell{' ', foreground_, background_};
    }
  }
  row_ = 1;
  column_ = 1;
  syncCursor();
}

void Screen::locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw Failure(message::kIllegalFunctionCall);
  }
  row_ = row;
  column_ = column;
  syncCursor();
}

bool Screen::stepBack() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kColumns;
  } else {
    return false;
  }
  syncCursor();
  return true;
}

void Screen::overwrite(std::uint8_t code) {
  frame_.at(row_, std::min(column_, kColumns)) = Cell{code, foreground_, background_};
}

void Screen::writeCharacter(std::uint8_t code) {
  // A cursor left pending after column 80 moves on only when another
  // character comes, so that an 80-character line with its line end takes
  // one row.
  if (column_ > kColumns) writeLineEnd();
  frame_.at(row_, column_) = Cell{code, foreground_, background_};
  ++column_;
  syncCursor();
}

void Screen::writeLineEnd() {
  column_ = 1;
  if (row_ == kViewportRows) {
    scrollViewport();
  } else if (row_ < kViewportRows) {
    ++row_;
  }
  // On row 25 a line end goes nowhere: that row never scrolls.
  syncCursor();
}

void Screen::scrollViewport() {
  auto rowStart = [this](int row) {
    return frame_.cells.begin() + static_cast<std::ptrdiff_t>(row - 1) * kColumns;
  };
  std::copy(rowStart(2), rowStart(kViewportRows + 1), rowStart(1));
  std::fill(rowStart(kViewportRows), rowStart(kViewportRows + 1),
            Cell{' ', foreground_, background_});
}

void Screen::syncCursor() {
  frame_.cursorRow = row_;
  frame_.cursorColumn = std::min(column_, kColumns);
}

}  // namespace console
