// SPDX-License-Identifier: MIT
// An 80x24 window, the size most terminals open at: the same keys go to a
// program in an 80x25 window and to one in an 80x24 window, and after every
// key the short window shows the full screen with one blank row left out.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "keys.h"
#include "pty_program.h"
#include "scratch_folder.h"
#include "screen_expectations.h"

namespace e2e {
namespace {

bool isBlank(const std::string& row) { return row.find_first_not_of(' ') == std::string::npos; }

// Empty when `shortWindow` shows `full` with one blank row left out (the
// rows below it one higher); otherwise what differs.
std::string differenceWithOneRowLeftOut(const VirtualScreen& full,
                                        const VirtualScreen& shortWindow) {
  int row = 1;
  while (row <= 24 && full.row(row) == shortWindow.row(row)) ++row;
  if (row == 25 && isBlank(full.row(25))) return {};
  if (!isBlank(full.row(row))) {
    return "row " + std::to_string(row) + " differs and is not blank in the full screen";
  }
  for (int below = row; below <= 24; ++below) {
    if (full.row(below + 1) != shortWindow.row(below)) {
      return "window row " + std::to_string(below) + " is not full-screen row " +
             std::to_string(below + 1);
    }
  }
  return {};
}

struct Walk {
  const char* name;
  const char* binary;
  std::vector<std::string_view> keys;
  std::string_view shownAtTheEnd;  // proves the walk went where it meant to
};

const Walk kWalks[] = {
    {"Fablewick",
     FABLEWICK_BINARY,
     {"x",          "mary\r",     "tom\r", "o",        "b",          "g",          "p",
      "c",          "s",          "1",     key::kPgDn, key::kPgDn,   key::kPgUp,   key::kF1,
      key::kEscape, key::kEscape, "2",     key::kPgDn, key::kEscape, "3",          key::kEscape,
      "4",          key::kEscape, "5",     key::kPgDn, key::kPgDn,   key::kEscape, key::kEscape},
     "What is your first name?"},
    {"Tallybook",
     TALLYBOOK_BINARY,
     {"1",          "3",     key::kDown,   "12",         key::kF2, key::kEscape,
      key::kEscape, "2",     key::kDown,   key::kDown,   key::kF2, key::kEscape,
      key::kEscape, "3",     "1",          key::kEscape, "4",      key::kEscape,
      "5",          "Ada\r", "1 Elm St\r", "Oxbury\r"},
     "Print order form or Save to disk."},
};

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.name; }

class Window24Rows : public ::testing::TestWithParam<Walk> {};

TEST_P(Window24Rows, EveryScreenShowsAllItsTextWithOneBlankRowLeftOut) {
  const Walk& walk = GetParam();
  ScratchFolder fullFolder;
  ScratchFolder shortFolder;
  fullFolder.copyDescriptionFile();
  shortFolder.copyDescriptionFile();
  Launch full;
  full.binary = walk.binary;
  Launch shortWindow = full;
  shortWindow.rows = 24;
  PtyProgram fullProgram(fullFolder, full);
  PtyProgram shortProgram(shortFolder, shortWindow);
  fullProgram.waitUntilStable(Millis(300));
  shortProgram.waitUntilStable(Millis(300));
  int step = 0;
  for (std::string_view key : walk.keys) {
    SCOPED_TRACE("after key " + std::to_string(step++));
    fullProgram.press(key);
    shortProgram.press(key);
    ASSERT_FALSE(showsSizeNotice(shortProgram.screen())) << fullProgram.screen().dump();
    const std::string difference =
        differenceWithOneRowLeftOut(fullProgram.screen(), shortProgram.screen());
    ASSERT_TRUE(difference.empty()) << difference << "\nfull:\n"
                                    << fullProgram.screen().dump() << "24 rows:\n"
                                    << shortProgram.screen().dump();
  }
  bool shown = false;
  for (int row = 1; row <= 24; ++row) {
    shown = shown || shortProgram.screen().row(row).find(walk.shownAtTheEnd) != std::string::npos;
  }
  EXPECT_TRUE(shown) << shortProgram.screen().dump();
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Window24Rows, ::testing::ValuesIn(kWalks),
                         [](const auto& walk) { return std::string(walk.param.name); });

}  // namespace
}  // namespace e2e
