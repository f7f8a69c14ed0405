// SPDX-License-Identifier: MIT
// The screen's print rules: colours, clear, pending wrap, scrolling, the fit
// rule, tab and space items.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/scripted_backend.h"

namespace console {
namespace {

std::string row(const Screen& screen, int r) { return rowText(screen.frame(), r); }

TEST(Screen, StartsLightGreyOnBlackWithTheCursorHome) {
  Screen screen;
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.at(25, 80), (Cell{' ', 7, 0}));
}

TEST(Screen, ClearBlanksRowsOneToTwentyFourInTheCurrentColoursAndKeepsRow25) {
  Screen screen;
  screen.locate(25, 1);
  screen.print("footer");
  screen.locate(10, 5);
  screen.print("text");
  screen.setColours(7, 1);
  screen.clear();
  EXPECT_EQ(screen.at(10, 5), (Cell{' ', 7, 1}));
  EXPECT_EQ(screen.at(24, 80), (Cell{' ', 7, 1}));
  EXPECT_EQ(row(screen, 25).substr(0, 6), "footer");
  EXPECT_EQ(screen.at(25, 7), (Cell{' ', 7, 0}));
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(Screen, TextTakesTheCurrentColours) {
  Screen screen;
  screen.setColours(15, 1);
  screen.print("A");
  screen.setColours(4, 1);
  screen.print("B");
  EXPECT_EQ(screen.at(1, 1), (Cell{'A', 15, 1}));
  EXPECT_EQ(screen.at(1, 2), (Cell{'B', 4, 1}));
}

TEST(Screen, EightyCharactersWithALineEndTakeOneRow) {
  Screen screen;
  screen.locate(5, 1);
  screen.printLine(std::string(80, 'x'));
  EXPECT_EQ(row(screen, 5), std::string(80, 'x'));
  EXPECT_EQ(screen.cursorRow(), 6);
  EXPECT_EQ(screen.cursorColumn(), 1);
  screen.print("next");
  EXPECT_EQ(row(screen, 6).substr(0, 4), "next");
}

TEST(Screen, PendingCursorWrapsOnlyWhenAnotherCharacterComes) {
  Screen screen;
  screen.locate(3, 80);
  screen.print("a");
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorColumn(), 81);
  screen.print("b");  // the fit rule ends the line first
  EXPECT_EQ(screen.at(4, 1).code, 'b');
  EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(Screen, LongTextFromColumnOneWrapsOntoTheNextRow) {
  Screen screen;
  screen.print(std::string(85, 'y'));
  EXPECT_EQ(row(screen, 1), std::string(80, 'y'));
  EXPECT_EQ(row(screen, 2).substr(0, 6), "yyyyy ");
}

TEST(Screen, FitRuleStartsATextThatDoesNotFitOnTheNextRow) {
  Screen screen;
  screen.locate(7, 75);
  screen.print("abcdefgh");
  EXPECT_EQ(screen.at(7, 75).code, ' ');
  EXPECT_EQ(row(screen, 8).substr(0, 8), "abcdefgh");
  screen.locate(9, 73);
  screen.print("abcdefgh");  // exactly fits columns 73-80
  EXPECT_EQ(row(screen, 9).substr(72), "abcdefgh");
}

TEST(Screen, LineEndOnRow24ScrollsTheViewportButNotRow25) {
  Screen screen;
  screen.locate(1, 1);
  screen.print("top");
  screen.locate(2, 1);
  screen.print("second");
  screen.locate(25, 1);
  screen.print("bottom");
  screen.setColours(7, 1);
  screen.locate(24, 1);
  screen.printLine("last");
  EXPECT_EQ(row(screen, 1).substr(0, 6), "second");
  EXPECT_EQ(row(screen, 23).substr(0, 4), "last");
  EXPECT_EQ(row(screen, 24), std::string(80, ' '));
  EXPECT_EQ(screen.at(24, 1).background, 1);
  EXPECT_EQ(row(screen, 25).substr(0, 6), "bottom");
  EXPECT_EQ(screen.cursorRow(), 24);
}

TEST(Screen, LineEndOnRow25GoesNowhere) {
  Screen screen;
  screen.locate(25, 10);
  screen.printLine("x");
  EXPECT_EQ(screen.cursorRow(), 25);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.at(25, 10).code, 'x');
}

TEST(Screen, TabAndSpaceItems) {
  struct Case {
    int startColumn;
    int tabTo;
    int expectRow;
    int expectColumn;
  };
  const Case cases[] = {
      {1, 30, 5, 30},   // forward
      {35, 30, 6, 30},  // backwards: a line end first
      {1, 0, 5, 1},     // below 1 counts as 1
      {1, 85, 5, 5},    // past the width: modulo 80
      {10, 10, 5, 10},  // already there: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tabTo);
    Screen screen;
    screen.setColours(12, 1);
    screen.locate(5, c.startColumn);
    screen.tab(c.tabTo);
    EXPECT_EQ(screen.cursorRow(), c.expectRow);
    EXPECT_EQ(screen.cursorColumn(), c.expectColumn);
    if (c.expectColumn > c.startColumn && c.expectRow == 5) {
      EXPECT_EQ(screen.at(5, c.startColumn), (Cell{' ', 12, 1}));  // passed cells are blanks
    }
  }
  Screen screen;
  screen.spaces(83);  // modulo the width
  EXPECT_EQ(screen.cursorColumn(), 4);
  EXPECT_THROW(screen.spaces(-1), Failure);
}

TEST(Screen, IllegalCallsFail) {
  Screen screen;
  EXPECT_THROW(screen.locate(0, 1), Failure);
  EXPECT_THROW(screen.locate(26, 1), Failure);
  EXPECT_THROW(screen.locate(1, 81), Failure);
  EXPECT_THROW(screen.setColours(16, 0), Failure);
  EXPECT_THROW(screen.setColours(7, 8), Failure);
  try {
    screen.locate(1, 0);
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Illegal function call");
  }
}

TEST(Screen, EveryCodeIsKeptAsAGlyph) {
  Screen screen;
  screen.print(std::string("\x01\x1b\x07\r\n\xcd", 6));
  EXPECT_EQ(screen.at(1, 1).code, 1);
  EXPECT_EQ(screen.at(1, 2).code, 27);
  EXPECT_EQ(screen.at(1, 4).code, 13);
  EXPECT_EQ(screen.at(1, 6).code, 205);
  EXPECT_EQ(screen.cursorColumn(), 7);
}

}  // namespace
}  // namespace console
