// SPDX-License-Identifier: MIT
// The 25x80 text screen as a cell array, with the PC's print rules.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/line_device.h"

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
// Rows 1 to 24 are the text viewport: clearing and scrolling act on them only.
inline constexpr int kViewportRows = 24;

struct Cell {
  std::uint8_t code = ' ';  // CP437 character code
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// What the user sees: the cells, the cursor and whether it shows.
struct Frame {
  std::array<Cell, static_cast<std::size_t>(kRows) * kColumns> cells{};
  int cursorRow = 1;
  int cursorColumn = 1;  // 1-80; a pending cursor (81) shows at column 80
  bool cursorVisible = false;

  const Cell& at(int row, int column) const { return cells[(row - 1) * kColumns + (column - 1)]; }
  Cell& at(int row, int column) { return cells[(row - 1) * kColumns + (column - 1)]; }
  friend bool operator==(const Frame&, const Frame&) = default;
};

// The screen as a line device: text goes in at the cursor, in the current
// colours, by the PC's rules. Pure: no terminal is involved.
class Screen : public LineDevice {
 public:
  Screen();

  const Frame& frame() const { return frame_; }
  const Cell& at(int row, int column) const { return frame_.at(row, column); }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }  // may be 81: pending wrap

  // Foreground 0-15 on background 0-7; anything else is an illegal call.
  void setColours(int foreground, int background);
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  // Blanks rows 1-24 in the current colours and homes the cursor. Row 25
  // keeps what it holds.
  void clear();
  // Row 1-25, column 1-80.
  void locate(int row, int column);
  void setCursorVisible(bool visible) { frame_.cursorVisible = visible; }

  // Moves the cursor one cell back (to column 80 of the row above from
  // column 1) and returns false at the top-left corner. Used by the line
  // editor to rub out what it echoed.
  bool stepBack();
  // Writes one cell at the cursor without moving it.
  void overwrite(std::uint8_t code);

  int column() const override { return column_; }
  int width() const override { return kColumns; }

 protected:
  void writeCharacter(std::uint8_t code) override;
  void writeLineEnd() override;

 private:
  Frame frame_;
  int row_ = 1;
  int column_ = 1;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;

  void scrollViewport();
  void syncCursor();
};

}  // namespace console
