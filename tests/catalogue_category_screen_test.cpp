// SPDX-License-Identifier: MIT
// The category order screens: layouts, the highlight and its moves, typing
// quantities, and the running total after every change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/product_titles.h"
#include "catalogue_test_support.h"

namespace catalogue::test {
namespace {

const std::string kCategoryFooter =
    "ESC - exit                   F2 - Description           Total so far ";
const std::string kPrompt =
    "Enter the quantity to order for each product. Use the cursor keys to move.";

struct Screen {
  const char* name;
  ScreenId id;
  const char* heading;
  int headingColumn;
  int firstProduct;
  int lastProduct;
  std::vector<int> emptyRows;  // rows of untitled slots, never drawn
  const char* total;           // with 12 copies of the second product
};

const std::vector<Screen> kScreens = {
    {"schools",
     ScreenId::SchoolsCategory,
     "Programs for Schools / Districts",
     24,
     1,
     7,
     {13, 14},
     "$    90.00"},
    {"teachers",
     ScreenId::TeachersCategory,
     "Programs for Teachers",
     29,
     10,
     45,
     {23},
     "$   300.00"},
    {"students",
     ScreenId::StudentsCategory,
     "Programs for Students and Fun",
     26,
     50,
     56,
     {13, 14, 15},
     "$   120.00"},
};

int titleColumn(int product) { return quantityField(product).column - 34; }

TEST(CategoryScreen, Layouts) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    TallyRun run;
    run.order(screen.firstProduct + 1, 12);
    run.start(screen.id);
    const Frame& frame = run.last();

    const std::string heading = screen.heading;
    EXPECT_EQ(text(frame, 3, screen.headingColumn, static_cast<int>(heading.size())), heading);
    EXPECT_TRUE(
        hasColours(frame, 3, screen.headingColumn, static_cast<int>(heading.size()), 12, 1));
    EXPECT_EQ(text(frame, 1, 26, 28), run.state.headerLine);
    EXPECT_EQ(text(frame, 2, 35, 10), "03-07-1997");
    EXPECT_EQ(console::rowText(frame, 24), kPrompt + blanks(80 - kPrompt.size()));
    EXPECT_TRUE(hasColours(frame, 24, 1, static_cast<int>(kPrompt.size()), 12, 1));
    EXPECT_EQ(text(frame, 25, 1, 79), kCategoryFooter + screen.total);
    EXPECT_TRUE(hasColours(frame, 25, 1, 69, 4, 1));
    EXPECT_TRUE(hasColours(frame, 25, 70, 10, 7, 1));

    for (int product = screen.firstProduct; product <= screen.lastProduct; ++product) {
      SCOPED_TRACE(product);
      const FieldPosition field = quantityField(product);
      const std::string title(productTitle(product));
      ASSERT_FALSE(title.empty());
      EXPECT_EQ(text(frame, field.row, titleColumn(product), static_cast<int>(title.size())),
                title);
      EXPECT_TRUE(
          hasColours(frame, field.row, titleColumn(product), static_cast<int>(title.size()), 7, 1));
      EXPECT_EQ(text(frame, field.row, field.column, 3),
                product == screen.firstProduct + 1 ? " 12" : "  0");
      if (product == screen.firstProduct) {
        EXPECT_TRUE(hasColours(frame, field.row, field.column, 3, 1, 7));
      } else {
        EXPECT_TRUE(hasColours(frame, field.row, field.column, 3, 15, 1));
      }
    }
    // Only the first product's quantity field is highlighted; never a title.
    EXPECT_EQ(highlightedCells(frame), 3);
    for (int row : screen.emptyRows) EXPECT_EQ(console::rowText(frame, row), blanks(80)) << row;
    // Blue everywhere above the footer but in the highlight.
    int notBlue = 0;
    for (int row = 1; row <= 24; ++row) {
      for (int column = 1; column <= 80; ++column) notBlue += frame.at(row, column).background != 1;
    }
    EXPECT_EQ(notBlue, 3);
  }
}

TEST(CategoryScreen, HighlightMoves) {
  struct Case {
    ScreenId screen;
    int from;
    KeyCode key;
    int to;
  };
  const ScreenId schools = ScreenId::SchoolsCategory;
  const ScreenId teachers = ScreenId::TeachersCategory;
  const ScreenId students = ScreenId::StudentsCategory;
  const std::vector<Case> cases = {
      {schools, 1, kDown, 2},
      {schools, 7, kDown, 1},
      {schools, 1, kUp, 7},
      {schools, 3, kUp, 2},
      {schools, 7, kRight, 1},
      {schools, 4, kRight, 5},
      {schools, 1, kLeft, 7},
      {schools, 4, kLeft, 3},
      {teachers, 10, kDown, 12},
      {teachers, 20, kDown, 22},
      {teachers, 43, kDown, 45},
      {teachers, 44, kDown, 10},
      {teachers, 45, kDown, 10},
      {teachers, 22, kUp, 20},
      {teachers, 10, kUp, 45},
      {teachers, 11, kUp, 45},
      {teachers, 10, kRight, 11},
      {teachers, 11, kRight, 12},
      {teachers, 45, kRight, 10},
      {teachers, 11, kLeft, 10},
      {teachers, 10, kLeft, 45},
      {students, 50, kDown, 51},
      {students, 56, kDown, 50},
      {students, 50, kUp, 56},
      {students, 53, kUp, 52},
      {students, 56, kRight, 50},
      {students, 50, kLeft, 56},
      // Extended keys without a meaning here change nothing.
      {teachers, 20, kF1, 20},
      {teachers, 20, kPgDn, 20},
      {schools, 3, kHome, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    TallyRun run({c.key});
    run.startOn(c.screen, c.from);
    const FieldPosition field = quantityField(c.to);
    EXPECT_EQ(run.state.currentProduct, c.to);
    EXPECT_TRUE(hasColours(run.last(), field.row, field.column, 3, 1, 7));
    EXPECT_EQ(highlightedCells(run.last()), 3);
  }
}

TEST(CategoryScreen, TypingQuantities) {
  struct Case {
    const char* what;
    Keys keys;
    std::string text;
    float quantity;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"a fourth digit is dropped", typed("1234"), "123", 123.0f, "123"},
      {"a zero is replaced", typed("07"), "7", 7.0f, "  7"},
      {"a digit after a non-zero extends", typed("10"), "10", 10.0f, " 10"},
      {"backspace leaves 0", typed("5") + Keys{kBackspace}, "0", 0.0f, "  0"},
      {"the 0 left by backspace is replaced", typed("5") + Keys{kBackspace} + typed("8"), "8", 8.0f,
       "  8"},
      {"backspace on an empty text", {kBackspace}, "0", 0.0f, "  0"},
      {"reading stops at a letter", typed("2x5"), "2x5", 2.0f, "  2"},
      {"backspace after a letter", typed("2x5") + Keys{kBackspace}, "2x", 2.0f, "  2"},
      {"P is typed, not a move", typed("P"), "P", 0.0f, "  0"},
      {"H, M, K and < are typed too", typed("1HMK<"), "1HM", 1.0f, "  1"},
      {"a digit replaces a text reading 0", typed("P4"), "4", 4.0f, "  4"},
      {"exponent", typed("1E2"), "1E2", 100.0f, "100"},
      {"fraction shown rounded", typed("1.5"), "1.5", 1.5f, "  2"},
      {"control characters are typed", Keys{console::ordinaryKey(9)} + typed("3"), "3", 3.0f,
       "  3"},
      {"Ctrl-C is typed like any character", typed("15") + Keys{console::ordinaryKey(3)}, "15\x03",
       15.0f, " 15"},
      {"Ctrl-\\ too", typed("2") + Keys{console::ordinaryKey(28)}, "2\x1c", 2.0f, "  2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TallyRun run(c.keys);
    run.startOn(ScreenId::TeachersCategory, 13);
    const ProductSlot& slot = run.state.product(13);
    EXPECT_EQ(slot.quantityText, c.text);
    EXPECT_EQ(slot.quantity, c.quantity);
    EXPECT_EQ(run.state.currentProduct, 13);
    EXPECT_EQ(text(run.last(), 6, 75, 3), c.shown);
    EXPECT_TRUE(hasColours(run.last(), 6, 75, 3, 1, 7));
    EXPECT_EQ(run.state.runningTotal, c.quantity * 7.5f);
  }
}

// A quantity too wide for its field is written in full over what stands
// beside it; once it shrinks, every title and quantity shows whole again and
// nothing of the wider drawing is left.
TEST(CategoryScreen, NothingIsLeftOfAWiderQuantityOnceItShrinks) {
  struct Case {
    const char* what;
    ScreenId screen;
    int product;
    const char* typed;
    int overflowRow;  // where the wide drawing went
    int overflowColumn;
    const char* overflow;
  };
  const Case cases[] = {
      {"schools, into the blanks", ScreenId::SchoolsCategory, 1, "1E3", 6, 56, "%1000"},
      {"teachers, left column, over the title beside it", ScreenId::TeachersCategory, 10, "1E6", 5,
       36, "%1000000"},
      {"teachers, right column, onto the next row's title", ScreenId::TeachersCategory, 11, "1E5",
       6, 1, "%100000"},
      {"teachers, last product, onto the empty row", ScreenId::TeachersCategory, 45, "1E5", 23, 1,
       "%100000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TallyRun wide(typed(c.typed));
    wide.startOn(c.screen, c.product);
    EXPECT_EQ(text(wide.last(), c.overflowRow, c.overflowColumn,
                   static_cast<int>(std::string(c.overflow).size())),
              c.overflow);

    // Backspace: the text is "1E", the quantity 1.
    TallyRun shrunk(typed(c.typed) + Keys{kBackspace});
    shrunk.startOn(c.screen, c.product);
    // The same screen drawn afresh with the quantity 1 from the start.
    TallyRun fresh;
    fresh.state.product(c.product).quantity = 1.0f;
    fresh.state.product(c.product).quantityText = "1E";
    recomputeRunningTotal(fresh.state);
    fresh.startOn(c.screen, c.product);
    EXPECT_EQ(console::screenText(shrunk.last()), console::screenText(fresh.last()));
    EXPECT_EQ(shrunk.last(), fresh.last()) << "colours differ";
  }
}

TEST(CategoryScreen, MovingOnFromAWideQuantityKeepsItShowing) {
  // Product 11's quantity goes to row 6, over the start of product 12's
  // title; its own field, on row 5, is left blank rather than showing an
  // older value. Moving the highlight on to product 12 redraws quantities.
  TallyRun run(typed("1E5") + Keys{kRight});
  run.startOn(ScreenId::TeachersCategory, 11);
  EXPECT_EQ(text(run.last(), 6, 1, 7), "%100000");
  EXPECT_TRUE(hasColours(run.last(), 6, 1, 7, 15, 1));
  EXPECT_EQ(text(run.last(), 5, 75, 3), "   ");
  EXPECT_EQ(text(run.last(), 6, 36, 3), "  0");
  EXPECT_TRUE(hasColours(run.last(), 6, 36, 3, 1, 7));
}

TEST(CategoryScreen, RunningTotalFollowsEveryChange) {
  // 1 of product 11, then 1 of module 13 (the credit applies), then
  // Backspace on product 11.
  TallyRun run(Keys{kRight} + typed("1") + Keys{kRight, kRight} + typed("1") +
               Keys{kLeft, kLeft, kBackspace});
  run.order(50, 1);  // a product of another category counts too
  run.start(ScreenId::TeachersCategory);
  std::vector<std::string> shown;
  for (const Frame& frame : run.backend.snapshots()) shown.push_back(text(frame, 25, 70, 10));
  const std::vector<std::string> expected = {
      "$    10.00", "$    10.00", "$    35.00", "$    35.00", "$    35.00",
      "$    35.00", "$    35.00", "$    35.00", "$    17.50",
  };
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(run.state.product(11).quantityText, "0");
  EXPECT_EQ(run.state.runningTotal, 17.50f);
}

TEST(CategoryScreen, DashesOnceTheTotalPasses99998) {
  TallyRun run(typed("99"));
  run.order(12, 499);  // 99,800.00
  run.start(ScreenId::SchoolsCategory);
  // 99,800 + 9 x 7.50, then 99,800 + 99 x 7.50 = 100,542.50
  EXPECT_EQ(text(run.shot(1), 25, 70, 10), "$99,867.50");
  EXPECT_EQ(text(run.last(), 25, 70, 10), "$------.--");
}

TEST(CategoryScreen, ReopeningStartsOnTheFirstProductWithQuantitiesKept) {
  TallyRun run(Keys{kDown, kDown} + typed("3") + Keys{kEsc} + typed("2"));
  run.start(ScreenId::TeachersCategory);
  EXPECT_FALSE(run.state.returnFlag);
  EXPECT_EQ(run.state.currentProduct, 10);
  EXPECT_TRUE(hasColours(run.last(), 5, 36, 3, 1, 7));
  EXPECT_EQ(highlightedCells(run.last()), 3);
  EXPECT_EQ(text(run.last(), 7, 36, 3), "  3");  // product 14
  EXPECT_EQ(text(run.last(), 25, 70, 10), "$    22.50");
}

}  // namespace
}  // namespace catalogue::test
