// SPDX-License-Identifier: MIT
#include "console/row_fit.h"

#include <gtest/gtest.h>

#include <optional>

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

TEST(RowFit, RowsLeftOutStayWhileTheyShowNothingElseTheLowestBlankOnes) {
  Frame frame;
  for (int row = 1; row <= kRows; ++row) write(frame, row, 1, 'x');
  EXPECT_EQ(rowsToLeaveOut(frame, 25, {}), RowsLeftOut{}) << "the window holds it all";
  EXPECT_EQ(rowsToLeaveOut(frame, 30, {}), RowsLeftOut{});
  EXPECT_EQ(rowsToLeaveOut(frame, 24, {}), std::nullopt) << "every row shows something";
  EXPECT_EQ(rowsNeeded(frame), 25);
  for (int row : {3, 7, 20}) write(frame, row, 1, ' ');
  EXPECT_EQ(rowsNeeded(frame), 22);
  struct Case {
    int windowRows;
    RowsLeftOut previous;
    std::optional<RowsLeftOut> expected;
    const char* why;
  };
  const Case cases[] = {
      {24, {}, RowsLeftOut{20}, "the lowest: fewest rows move"},
      {24, {7}, RowsLeftOut{7}, "kept from the frame before"},
      {23, {}, RowsLeftOut{7, 20}, "the two lowest"},
      {23, {3}, RowsLeftOut{3, 20}, "the one before, then the lowest"},
      {23, {3, 8}, RowsLeftOut{3, 20}, "row 8 shows something now"},
      {24, {3, 7}, RowsLeftOut{3}, "a taller window keeps the first of those before"},
      {22, {}, RowsLeftOut{3, 7, 20}, "all three"},
      {21, {}, std::nullopt, "too few blank rows"},
      {0, {}, std::nullopt, "no rows at all"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rowsToLeaveOut(frame, c.windowRows, c.previous), c.expected)
        << c.windowRows << " rows: " << c.why;
  }
}

TEST(RowFit, RowsBelowThoseLeftOutMoveUpAndClicksMapBack) {
  Frame frame;
  for (int row = 1; row <= kRows; ++row)
    write(frame, row, 1, static_cast<std::uint8_t>('A' + row - 1));
  write(frame, 10, 1, ' ');
  write(frame, 15, 1, ' ');
  frame.cursorRow = 25;
  for (const RowsLeftOut& leftOut : {RowsLeftOut{10}, RowsLeftOut{10, 15}}) {
    SCOPED_TRACE(leftOut.size());
    const Frame shown = withRowsLeftOut(frame, leftOut);
    const int windowRows = kRows - static_cast<int>(leftOut.size());
    EXPECT_EQ(shown.at(9, 1).code, 'I');
    EXPECT_EQ(shown.at(10, 1).code, 'K');
    EXPECT_EQ(shown.at(windowRows, 1).code, 'Y');
    EXPECT_EQ(shown.cursorRow, windowRows);
    for (int windowRow = 1; windowRow <= windowRows; ++windowRow) {
      EXPECT_EQ(frame.at(frameRowOf(windowRow, leftOut), 1), shown.at(windowRow, 1)) << windowRow;
    }
    for (int row = windowRows + 1; row <= kRows; ++row) {
      EXPECT_EQ(shown.at(row, 1), (Cell{' ', 7, 0})) << "freed row " << row;
    }
  }
  EXPECT_EQ(withRowsLeftOut(frame, {10, 15}).at(14, 1).code, 'P') << "two rows up below both";
  EXPECT_EQ(frameRowOf(12, {}), 12);
}

}  // namespace
}  // namespace console
