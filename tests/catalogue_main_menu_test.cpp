// SPDX-License-Identifier: MIT
// The main menu, its footer with the running total, reset, the
// custom-programs page and the end of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/publisher_texts.h"
#include "catalogue_test_support.h"

namespace catalogue::test {
namespace {

const std::string kMenuFooter = "ESC - exit" + blanks(46) + "Total so far ";

// Rows 1-24 of the main menu as the user reads them.
std::vector<std::string> menuRows(const std::string& date) {
  std::vector<std::string> rows(24, blanks(80));
  auto put = [&rows](int row, int column, std::string_view text) {
    rows[static_cast<std::size_t>(row - 1)].replace(static_cast<std::size_t>(column - 1),
                                                    text.size(), text);
  };
  put(1, 26, kHeaderLine);
  put(2, 35, date);
  put(3, 11, kContactLine);
  put(9, 23, "1 - Programs for Schools & Districts");
  put(10, 23, "2 - Programs for Teachers");
  put(11, 23, "3 - Programs for Students (and fun)");
  put(12, 23, "4 - Custom Programs");
  put(14, 23, "5 - Print / Save Order Form");
  put(15, 23, "6 - Reset Order Form");
  put(17, 31, "Enter your choice");
  return rows;
}

TEST(MainMenu, LayoutAndColours) {
  console::ScriptedBackend backend({}, console::Date{2001, 1, 1});
  console::Console console(backend);
  EXPECT_THROW(runTallybook(console), console::InputClosed);

  const Frame& frame = backend.lastFrame();
  const std::vector<std::string> rows = menuRows("01-01-2001");
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(console::rowText(frame, row), rows[static_cast<std::size_t>(row - 1)]) << row;
    EXPECT_TRUE(hasBackground(frame, row, 1, 80, 1));
  }
  EXPECT_EQ(text(frame, 25, 1, 79), kMenuFooter + "$     0.00");
  EXPECT_TRUE(hasColours(frame, 1, 26, 28, 3, 1));
  EXPECT_TRUE(hasColours(frame, 2, 35, 10, 2, 1));
  EXPECT_TRUE(hasColours(frame, 3, 11, 58, 6, 1));
  EXPECT_TRUE(hasColours(frame, 9, 23, 36, 7, 1));
  EXPECT_TRUE(hasColours(frame, 17, 31, 17, 7, 1));
  EXPECT_TRUE(hasColours(frame, 25, 1, 69, 4, 1));
  EXPECT_TRUE(hasColours(frame, 25, 70, 10, 7, 1));
}

TEST(MainMenu, EscapeClearsTheScreenAndEndsTheProgram) {
  TallyRun run({kEsc});
  run.order(12, 1);
  run.start();
  ASSERT_TRUE(run.ended);
  const Frame& frame = run.console.screen().frame();
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(console::rowText(frame, row), blanks(80)) << row;
    EXPECT_TRUE(hasColours(frame, row, 1, 80, 7, 0)) << row;
  }
  // Row 25 is not cleared: the footer stays as the program ends.
  EXPECT_EQ(text(frame, 25, 1, 79), kMenuFooter + "$   200.00");
}

TEST(MainMenu, UnlistedKeysDoNothing) {
  const Keys ignored = Keys{kF1, kF2, kUp, kDown, kPgDn, kEnter, kBackspace} + typed("a70P ");
  TallyRun run(ignored);
  run.order(3, 2);
  run.start();
  ASSERT_EQ(run.backend.snapshots().size(), ignored.size() + 1);
  for (const Frame& frame : run.backend.snapshots()) EXPECT_EQ(frame, run.shot(0));
  EXPECT_EQ(run.state.product(3).quantityText, "2");
  EXPECT_EQ(run.state.runningTotal, 30.0f);
}

TEST(MainMenu, KeysOpenTheirScreens) {
  struct Case {
    const char* key;
    int column;
    const char* heading;
  };
  const std::vector<Case> cases = {
      {"1", 24, "Programs for Schools / Districts"},
      {"2", 29, "Programs for Teachers"},
      {"3", 26, "Programs for Students and Fun"},
      {"4", 32, "Custom Programs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TallyRun run(typed(c.key));
    run.start();
    const std::string heading = c.heading;
    EXPECT_EQ(text(run.last(), 3, c.column, static_cast<int>(heading.size())), heading);
    EXPECT_TRUE(hasColours(run.last(), 3, c.column, static_cast<int>(heading.size()), 12, 1));
  }
}

TEST(MainMenu, ResetRedrawsOnlyTheFooter) {
  TallyRun run({typed("6")});
  run.order(12, 999);
  run.order(11, 1);
  run.state.shipTo.name = "Ann Lee";
  run.start();

  const Frame& before = run.shot(0);
  const Frame& after = run.shot(1);
  EXPECT_EQ(text(before, 25, 70, 10), "$------.--");
  EXPECT_EQ(text(after, 25, 1, 79), kMenuFooter + "$     0.00");
  EXPECT_TRUE(hasColours(after, 25, 1, 69, 4, 1));
  EXPECT_TRUE(hasColours(after, 25, 70, 10, 7, 1));
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(console::rowText(after, row), console::rowText(before, row)) << row;
  }
  EXPECT_TRUE(orderIsEmpty(run.state));
  EXPECT_EQ(run.state.product(12).quantityText, "");
  EXPECT_EQ(run.state.runningTotal, 0.0f);
  EXPECT_EQ(run.state.shipTo.name, "Ann Lee");
}

TEST(MainMenu, MenuKeysWorkAtOnceAfterReset) {
  TallyRun run(typed("61"));
  run.order(1, 4);
  run.start();
  EXPECT_EQ(text(run.last(), 3, 24, 32), "Programs for Schools / Districts");
  EXPECT_EQ(text(run.last(), 6, 56, 3), "  0");
}

TEST(MainMenu, CustomProgramsPageReturnsOnAnyKey) {
  TallyRun run(typed("4x"));
  run.order(10, 1);
  run.start();

  const Frame& page = run.shot(1);
  EXPECT_EQ(text(page, 1, 26, 28), kHeaderLine);
  EXPECT_EQ(text(page, 3, 32, 15), "Custom Programs");
  EXPECT_TRUE(hasColours(page, 3, 32, 15, 12, 1));
  for (std::size_t line = 0; line < kCustomProgramsText.size(); ++line) {
    const int row = 5 + static_cast<int>(line);
    const std::string_view expected = kCustomProgramsText[line];
    EXPECT_EQ(console::rowText(page, row), std::string(expected) + blanks(80 - expected.size()))
        << row;
    EXPECT_TRUE(hasBackground(page, row, 1, 80, 1));
  }
  EXPECT_TRUE(hasColours(page, 5, 2, 10, 7, 1));
  // "ESC to exit" covers only the start of the menu's footer.
  EXPECT_EQ(text(page, 25, 1, 79), "ESC to exit" + kMenuFooter.substr(11) + "$    25.00");
  EXPECT_TRUE(hasColours(page, 25, 1, 11, 4, 1));

  // Any key, not only ESC, brings the menu back in full.
  EXPECT_EQ(run.last(), run.shot(0));
}

TEST(MainMenu, QuantitiesShowInTheTotalOfEveryScreen) {
  TallyRun run(typed("21") + Keys{kEsc} + typed("3") + Keys{kEsc});
  run.start();
  ASSERT_EQ(run.backend.snapshots().size(), 6u);
  EXPECT_EQ(text(run.shot(2), 25, 70, 10), "$    25.00");               // teachers, after typing
  EXPECT_EQ(text(run.shot(3), 25, 57, 23), "Total so far $    25.00");  // main menu
  EXPECT_EQ(text(run.shot(4), 3, 26, 29), "Programs for Students and Fun");
  EXPECT_EQ(text(run.shot(4), 25, 70, 10), "$    25.00");
  EXPECT_EQ(text(run.shot(5), 25, 70, 10), "$    25.00");
}

TEST(MainMenu, TheConsoleKnowsWhenAnOrderWouldBeLost) {
  // Typing a quantity puts an order at stake; Backspace to 0 and a reset
  // take it away again.
  const struct {
    Keys keys;
    const char* atRisk;
  } cases[] = {
      {typed("2"), ""},
      {typed("21"), "the order in progress"},
      {typed("21") + Keys{kBackspace}, ""},
      {typed("21") + Keys{kEsc}, "the order in progress"},
      {typed("21") + Keys{kEsc} + typed("6"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.size());
    TallyRun run(c.keys);
    run.start();
    EXPECT_EQ(run.backend.workAtRisk(), c.atRisk);
  }
}

TEST(CatalogueFooter, TotalDisplayOnMenuAndCategoryScreens) {
  struct Case {
    float total;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {0.0f, "$     0.00"},      {1234.5f, "$ 1,234.50"},  {99997.5f, "$99,997.50"},
      {99998.0f, "$99,998.00"},  {99998.5f, "$------.--"}, {100000.0f, "$------.--"},
      {199800.0f, "$------.--"},
  };
  for (const Case& c : cases) {
    for (ScreenId screen : {ScreenId::MainMenu, ScreenId::TeachersCategory}) {
      SCOPED_TRACE(std::to_string(c.total) +
                   (screen == ScreenId::MainMenu ? " menu" : " teachers"));
      TallyRun run;
      run.state.runningTotal = c.total;
      run.start(screen);
      EXPECT_EQ(text(run.last(), 25, 70, 10), c.shown);
      EXPECT_TRUE(hasColours(run.last(), 25, 70, 10, 7, 1));
    }
  }
}

}  // namespace
}  // namespace catalogue::test
