// SPDX-License-Identifier: MIT
#include "console/row_fit.h"

#include <gtest/gtest.h>

namespace console {
namespace {

void write(Frame& frame, int row, int column, std::uint8_t code, std::uint8_t background = 0) {
  frame.at(row, column) = Cell{code, 7, background};
}

TEST(RowFit, ARowShowsNothingOnlyWhenBlankInOneBackgroundAndWithoutTheCursor) {
  struct Case {
    const char* what;
    void (*change)(Frame&);
    bool showsNothing;
  };
  const Case cases[] = {
      {"blank", [](Frame&) {}, true},
      {"blank in blue",
       [](Frame& f) {
         for (int c = 1; c <= kColumns; ++c) write(f, 5, c, ' ', 1);
       },
       true},
      {"NUL and 255 show nothing too",
       [](Frame& f) {
         write(f, 5, 3, 0);
         write(f, 5, 9, 255);
       },
       true},
      {"a letter in the last column", [](Frame& f) { write(f, 5, 80, 'x'); }, false},
      {"a blue stretch on black", [](Frame& f) { write(f, 5, 40, ' ', 1); }, false},
      {"the visible cursor",
       [](Frame& f) {
         f.cursorVisible = true;
         f.cursorRow = 5;
       },
       false},
      {"the hidden cursor",
       [](Frame& f) {
         f.cursorVisible = false;
         f.cursorRow = 5;
       },
       true},
  };
  for (const Case& c : cases) {
    Frame frame;
    c.change(frame);
    EXPECT_EQ(showsNothing(frame, 5), c.showsNothing) << c.what;
  }
}

TEST(RowFit, TheRowLeftOutStaysWhileItShowsNothingElseTheLowestBlankOne) {
  Frame frame;
  for (int row = 1; row <= kRows; ++row) write(frame, row, 1, 'x');
  EXPECT_EQ(rowToLeaveOut(frame, 0), 0) << "every row shows something";
  write(frame, 7, 1, ' ');
  write(frame, 20, 1, ' ');
  EXPECT_EQ(rowToLeaveOut(frame, 0), 20) << "the lowest: fewest rows move";
  EXPECT_EQ(rowToLeaveOut(frame, 7), 7) << "kept from the frame before";
  write(frame, 7, 1, 'x');
  EXPECT_EQ(rowToLeaveOut(frame, 7), 20) << "moved on once it shows something";
}

TEST(RowFit, RowsBelowTheOneLeftOutMoveUpAndClicksMapBack) {
  Frame frame;
  for (int row = 1; row <= kRows; ++row)
    write(frame, row, 1, static_cast<std::uint8_t>('A' + row - 1));
  write(frame, 10, 1, ' ');
  frame.cursorRow = 25;
  const Frame shown = withRowLeftOut(frame, 10);
  EXPECT_EQ(shown.at(9, 1).code, 'I');
  EXPECT_EQ(shown.at(10, 1).code, 'K');
  EXPECT_EQ(shown.at(24, 1).code, 'Y');
  EXPECT_EQ(shown.cursorRow, 24);
  for (int windowRow = 1; windowRow <= 24; ++windowRow) {
    EXPECT_EQ(frame.at(frameRowOf(windowRow, 10), 1), shown.at(windowRow, 1)) << windowRow;
  }
  EXPECT_EQ(frameRowOf(12, 0), 12);
}

}  // namespace
}  // namespace console
