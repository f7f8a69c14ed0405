// SPDX-License-Identifier: MIT
// tallybook's main menu and custom-programs page as a real terminal shows
// them: texts, colours and the "Total so far" footer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys.h"
#include "pc_colours.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "tallybook_steps.h"
#include "today.h"

namespace e2e {
namespace {

using namespace pc;
using namespace tallybook;

struct MenuItem {
  int row;
  int column;
  std::string text;
};

const std::vector<MenuItem> kMenuItems = {
    {9, 23, "1 - Programs for Schools & Districts"},
    {10, 23, "2 - Programs for Teachers"},
    {11, 23, "3 - Programs for Students (and fun)"},
    {12, 23, "4 - Custom Programs"},
    {14, 23, "5 - Print / Save Order Form"},
    {15, 23, "6 - Reset Order Form"},
    {17, 31, "Enter your choice"},
};

// A line of the program's own wording: exactly `length` characters from
// `column`, in these colours.
::testing::AssertionResult freeLine(const VirtualScreen& screen, int row, int column, int length,
                                    int foreground) {
  const std::string shown = trimRight(screen.row(row));
  if (shown.find_first_not_of(' ') != static_cast<std::size_t>(column - 1) ||
      characterCount(shown) != column - 1 + length) {
    return ::testing::AssertionFailure()
           << "row " << row << " should hold " << length << " characters from column " << column
           << ": \"" << shown << "\"";
  }
  return coloursAt(screen, row, column, length, foreground, kBlue);
}

TEST(TallybookScreens, MainMenuShowsHeaderContactItemsAndAnEmptyTotal) {
  ScratchFolder folder;
  auto program = start(folder);
  const VirtualScreen& screen = program->screen();

  // Row 25 is never cleared: only the footer's 79 cells are drawn on it.
  EXPECT_TRUE(backgroundIs(screen, 1, 24, kBlue));
  EXPECT_TRUE(freeLine(screen, 1, 26, 28, kCyan));
  EXPECT_TRUE(shownAt(screen, 2, 35, todayAsShown(), kGreen, kBlue));
  EXPECT_TRUE(freeLine(screen, 3, 11, 58, kBrown));
  for (const MenuItem& item : kMenuItems) {
    EXPECT_TRUE(shownAt(screen, item.row, item.column, item.text, kLightGrey, kBlue));
  }
  EXPECT_TRUE(shownAt(screen, 25, 1, kMenuFooter, kRed, kBlue));
  EXPECT_TRUE(shownAt(screen, 25, 70, "$     0.00", kLightGrey, kBlue));
  for (int row : {4, 8, 13, 16, 18, 24}) EXPECT_TRUE(rowBlank(screen, row));

  // Keys the menu does not list, and a reset of an empty order, change nothing.
  const Snapshot menu = snapshot(screen);
  for (std::string_view ignored : {std::string_view("7"), std::string_view("x"), key::kF1, key::kF2,
                                   key::kDown, key::kEnter, std::string_view("6")}) {
    program->press(ignored);
  }
  EXPECT_TRUE(sameScreen(menu, snapshot(screen)));
}

TEST(TallybookScreens, CustomProgramsPageKeepsTheFooterTotalAndAnyKeyLeaves) {
  ScratchFolder folder;
  auto program = start(folder);
  const VirtualScreen& screen = program->screen();
  openCategory(*program, '3');
  typeQuantity(*program, "2", 20.0f);
  backToMenu(*program);

  program->send("4");
  ASSERT_TRUE(program->waitForText(3, "Custom Programs", 32));
  program->waitUntilStable();
  EXPECT_TRUE(shownAt(screen, 3, 32, "Custom Programs", kLightRed, kBlue));
  EXPECT_TRUE(freeLine(screen, 1, 26, 28, kCyan));
  EXPECT_TRUE(shownAt(screen, 2, 35, todayAsShown(), kGreen, kBlue));
  for (int row = 5; row <= 23; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    if (row == 13) {
      EXPECT_TRUE(rowBlank(screen, row));
      continue;
    }
    // Every line opens with one blank and stays within 79 columns.
    EXPECT_EQ(screen.cell(row, 1).glyph, U' ');
    EXPECT_NE(screen.cell(row, 2).glyph, U' ');
    EXPECT_EQ(screen.cell(row, 80).glyph, U' ');
    EXPECT_TRUE(coloursAt(screen, row, 1, 79, kLightGrey, kBlue));
  }
  // Row 25 is not cleared: "ESC to exit" covers the start of the menu's footer.
  EXPECT_TRUE(shownAt(screen, 25, 1, "ESC to exit", kRed, kBlue));
  EXPECT_TRUE(shownAt(screen, 25, 12, kMenuFooter.substr(11), kRed, kBlue));
  EXPECT_TRUE(shownAt(screen, 25, 70, "$    20.00", kLightGrey, kBlue));

  backToMenu(*program, "q");
  EXPECT_TRUE(shownAt(screen, 25, 1, kMenuFooter, kRed, kBlue));
  EXPECT_TRUE(shownAt(screen, 25, 70, "$    20.00", kLightGrey, kBlue));
}

TEST(TallybookScreens, ResetEmptiesTheOrderAndTheMenuStaysReady) {
  ScratchFolder folder;
  auto program = start(folder);
  const VirtualScreen& screen = program->screen();
  openCategory(*program, '1');
  typeQuantity(*program, "9", 67.5f);
  backToMenu(*program);
  EXPECT_TRUE(shownAt(screen, 25, 70, "$    67.50", kLightGrey, kBlue));

  program->press("6");
  EXPECT_TRUE(shownAt(screen, 25, 70, "$     0.00", kLightGrey, kBlue));
  for (const MenuItem& item : kMenuItems)
    EXPECT_TRUE(textAt(screen, item.row, item.column, item.text));
  // The category screen shows the quantity gone.
  openCategory(*program, '1');
  EXPECT_TRUE(shownAt(screen, 6, 56, "  0", kBlue, kLightGrey));
  EXPECT_TRUE(shownAt(screen, 25, 70, "$     0.00", kLightGrey, kBlue));
}

TEST(TallybookScreens, TotalsPastTheTemplateShowDashes) {
  ScratchFolder folder;
  auto program = start(folder);
  const VirtualScreen& screen = program->screen();
  openCategory(*program, '2');
  program->press(key::kRight);  // 11
  program->press(key::kRight);  // 12
  // 500 complete sets are 100,000.00, past what the template holds.
  EXPECT_TRUE(shownAt(screen, 6, 36, "  0", kBlue, kLightGrey)) << "product 12 highlighted";
  typeQuantity(*program, "500", 100000.0f);
  EXPECT_TRUE(shownAt(screen, 25, 70, "$------.--", kLightGrey, kBlue));
  program->press(key::kBackspace);
  EXPECT_TRUE(shownAt(screen, 25, 70, "$10,000.00", kLightGrey, kBlue));
}

TEST(TallybookScreens, AQuantityWiderThanItsFieldLeavesNothingBehindOnceItShrinks) {
  ScratchFolder folder;
  auto program = start(folder);
  const VirtualScreen& screen = program->screen();
  openCategory(*program, '2');
  const std::string titleOf12 = screen.text(6, 2, 33);
  // 1E5 on product 11 (the right-hand column) is written in full on the
  // next row, over product 12's title.
  program->press(key::kRight);
  program->press("1E5");
  EXPECT_EQ(screen.text(6, 1, 7), "%100000");
  program->press(key::kBackspace);  // "1E": the quantity 1
  EXPECT_TRUE(shownAt(screen, 5, 75, "  1", kBlue, kLightGrey));
  EXPECT_EQ(screen.text(6, 2, 33), titleOf12);
  EXPECT_TRUE(shownAt(screen, 6, 36, "  0", kBrightWhite, kBlue));

  // 1E3 on product 10 writes "%1000" through column 40; Backspace leaves
  // the field three wide and the columns after it blank.
  program->press(key::kLeft);
  program->press("1E3");
  EXPECT_EQ(screen.text(5, 36, 5), "%1000");
  program->press(key::kBackspace);
  EXPECT_EQ(screen.text(5, 36, 5), "  1  ");
}

TEST(TallybookScreens, TheLineEditorShowsTheCursorWhereTheNextCharacterGoes) {
  ScratchFolder folder;
  auto program = start(folder);
  const VirtualScreen& screen = program->screen();
  EXPECT_FALSE(screen.cursorVisible()) << "no cursor on the main menu";
  openCategory(*program, '1');
  EXPECT_FALSE(screen.cursorVisible()) << "no cursor on a category screen";
  typeQuantity(*program, "1", 7.5f);
  backToMenu(*program);

  program->send("5");
  ASSERT_TRUE(program->waitForText(5, kShipToName, 1));
  program->press("Ada");
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorRow(), 5);
  EXPECT_EQ(screen.cursorColumn(), 18);
  program->press(key::kBackspace);
  EXPECT_EQ(screen.cursorColumn(), 17);
  EXPECT_TRUE(textAt(screen, 5, 15, "Ad "));
  program->send(key::kEnter);
  ASSERT_TRUE(program->waitForText(6, kShipToStreet, 1));
  program->waitUntilStable();
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorRow(), 6);
  EXPECT_EQ(screen.cursorColumn(), 17);
  // ESC rubs out the line typed so far and goes on reading it.
  program->press("1 Elm");
  program->press(key::kEscape);
  EXPECT_EQ(trimmedRow(screen, 6), trimRight(std::string(kShipToStreet)));
  EXPECT_EQ(screen.cursorColumn(), 17);
  program->press("2 Oak St\rOxbury\r");
  ASSERT_TRUE(program->waitForText(10, "Print order form or Save to disk.", 3));
  EXPECT_FALSE(screen.cursorVisible()) << "no cursor at the destination prompt";
  backToMenu(*program, "s");
  const std::string form = readFile(folder.work() / "order.txt");
  EXPECT_NE(form.find("\r\nAd\r\n2 Oak St\r\nOxbury\r\n"), std::string::npos) << form;
}

}  // namespace
}  // namespace e2e
