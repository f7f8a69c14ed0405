// SPDX-License-Identifier: MIT
// Short windows: 80x24, the size most terminals open at, 80x23 (tmux under
// its status line) and 80x22. The same keys go to a program in an 80x25
// window and to one in each shorter window, and after every key each short
// window shows the full screen with as many rows that show nothing left out
// as it lacks, or, where the screen has too few such rows, the notice saying
// what it needs. Keys typed at the notice take effect all the same: the
// short windows go on matching the full one once the screen fits again.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ending_expectations.h"
#include "keys.h"
#include "pty_program.h"
#include "scratch_folder.h"
#include "screen_expectations.h"

namespace e2e {
namespace {

bool sameCells(const VirtualScreen& a, int rowOfA, const VirtualScreen& b, int rowOfB) {
  for (int column = 1; column <= 80; ++column) {
    if (!looksAlike(a.cell(rowOfA, column), b.cell(rowOfB, column))) return false;
  }
  return true;
}

// Blank in one background, and not where the cursor shows.
bool showsNothing(const VirtualScreen& screen, int row) {
  if (screen.cursorVisible() && screen.cursorRow() == row) return false;
  const int background = screen.cell(row, 1).background;
  for (int column = 1; column <= 80; ++column) {
    const ScreenCell cell = screen.cell(row, column);
    if (cell.glyph != U' ' || cell.background != background) return false;
  }
  return true;
}

int rowsShowingNothing(const VirtualScreen& screen) {
  int count = 0;
  for (int row = 1; row <= 25; ++row) count += showsNothing(screen, row) ? 1 : 0;
  return count;
}

// Empty when `window` shows `full` with rows that show nothing left out
// (the rows below them higher); otherwise what differs.
std::string differenceWithRowsLeftOut(const VirtualScreen& full, const VirtualScreen& window) {
  int fullRow = 1;
  for (int row = 1; row <= window.rows(); ++row, ++fullRow) {
    while (fullRow <= 25 && !sameCells(full, fullRow, window, row)) {
      if (!showsNothing(full, fullRow)) {
        return "window row " + std::to_string(row) + " is not full-screen row " +
               std::to_string(fullRow) + ", which shows something";
      }
      ++fullRow;  // left out
    }
    if (fullRow > 25) return "window row " + std::to_string(row) + " is not in the full screen";
  }
  for (; fullRow <= 25; ++fullRow) {
    if (!showsNothing(full, fullRow)) {
      return "full-screen row " + std::to_string(fullRow) + " shows something but is missing";
    }
  }
  return {};
}

std::string noticeWords(const VirtualScreen& screen) {
  std::string words;
  for (int row = 1; row <= screen.rows(); ++row) {
    const std::string line = trimmedRow(screen, row);
    if (!line.empty()) words += (words.empty() ? "" : " ") + line;
  }
  return words;
}

struct Walk {
  const char* name;
  const char* binary;
  std::vector<std::string_view> keys;
  std::string_view shownAtTheEnd;  // proves the walk went where it meant to
  std::string_view atRisk;         // what the notice says quitting loses, once it does
  std::size_t atRiskFrom;          // from the key of this index on
  bool meetsTheNotice;             // some screen needs more than 22 rows
};

const Walk kWalks[] = {
    {"Fablewick",
     FABLEWICK_BINARY,
     {"x",          "mary\r",     "tom\r", "o",        "b",          "g",          "p",
      "c",          "s",          "1",     key::kPgDn, key::kPgDn,   key::kPgUp,   key::kF1,
      key::kEscape, key::kEscape, "2",     key::kPgDn, key::kEscape, "3",          key::kEscape,
      "4",          key::kEscape, "5",     key::kPgDn, key::kPgDn,   key::kEscape, key::kEscape},
     "What is your first name?",
     "Quitting loses the answers typed so far.",
     1,
     false},
    {"Tallybook",
     TALLYBOOK_BINARY,
     {"1",          "3",     key::kDown,   "12",         key::kF2, key::kEscape,
      key::kEscape, "2",     key::kDown,   key::kDown,   key::kF2, key::kEscape,
      key::kEscape, "3",     "1",          key::kEscape, "4",      key::kEscape,
      "5",          "Ada\r", "1 Elm St\r", "Oxbury\r"},
     "Print order form or Save to disk.",
     "Quitting loses the order in progress.",
     1,
     true},
};

void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.name; }

class ShortWindows : public ::testing::TestWithParam<Walk> {};

TEST_P(ShortWindows, ShowEveryScreenWithBlankRowsLeftOutOrTheNoticeAndKeysGoOn) {
  const Walk& walk = GetParam();
  std::vector<std::unique_ptr<ScratchFolder>> folders;
  std::vector<std::unique_ptr<PtyProgram>> programs;  // the 80x25 one first
  for (int rows : {25, 24, 23, 22}) {
    folders.push_back(std::make_unique<ScratchFolder>());
    folders.back()->copyDescriptionFile();
    Launch how;
    how.binary = walk.binary;
    how.rows = rows;
    programs.push_back(std::make_unique<PtyProgram>(*folders.back(), how));
  }
  for (auto& program : programs) program->waitUntilStable(Millis(300));
  const PtyProgram& full = *programs.front();
  int notices = 0;
  for (std::size_t step = 0; step < walk.keys.size(); ++step) {
    SCOPED_TRACE("after key " + std::to_string(step));
    // All four take the key at once, so their waits for quiet overlap.
    for (auto& program : programs) program->send(walk.keys[step]);
    for (auto& program : programs) {
      ASSERT_TRUE(program->waitForInputRead());
      program->waitUntilStable();
    }
    // On a busy machine a program may still be drawing after a quiet spell:
    // while the windows disagree, they get longer to settle (a few seconds
    // at most) before what they show is held to the rule.
    const auto agree = [&programs, &full] {
      const int blank = rowsShowingNothing(full.screen());
      for (std::size_t i = 1; i < programs.size(); ++i) {
        const VirtualScreen& window = programs[i]->screen();
        const bool notice = 25 - window.rows() > blank;
        if (showsSizeNotice(window) != notice) return false;
        if (!notice && !differenceWithRowsLeftOut(full.screen(), window).empty()) return false;
      }
      return true;
    };
    for (int patience = 0; patience < 20 && !agree(); ++patience) {
      for (auto& program : programs) program->waitUntilStable(Millis(250));
    }
    const int blankRows = rowsShowingNothing(full.screen());
    for (std::size_t i = 1; i < programs.size(); ++i) {
      const VirtualScreen& window = programs[i]->screen();
      SCOPED_TRACE(std::to_string(window.rows()) + " rows");
      if (25 - window.rows() > blankRows) {
        ++notices;
        ASSERT_TRUE(showsSizeNotice(window));
        const std::string words = noticeWords(window);
        EXPECT_NE(words.find("at least 80x" + std::to_string(25 - blankRows) + " for this screen"),
                  std::string::npos)
            << words;
        EXPECT_EQ(words.find(walk.atRisk) != std::string::npos, step >= walk.atRiskFrom) << words;
        continue;
      }
      ASSERT_FALSE(showsSizeNotice(window)) << full.screen().dump();
      const std::string difference = differenceWithRowsLeftOut(full.screen(), window);
      ASSERT_TRUE(difference.empty()) << difference << "\nfull:\n"
                                      << full.screen().dump() << window.rows() << " rows:\n"
                                      << window.dump();
    }
  }
  EXPECT_EQ(notices > 0, walk.meetsTheNotice);
  const VirtualScreen& last = programs[1]->screen();
  bool shown = false;
  for (int row = 1; row <= last.rows(); ++row) {
    shown = shown || last.row(row).find(walk.shownAtTheEnd) != std::string::npos;
  }
  EXPECT_TRUE(shown) << last.dump();
}

// Every screen of fablewick fits 80x22; in a window of 6 rows the notice
// shows from the start, and what is typed there still counts.
TEST(ShortWindow, KeysTypedAtTheNoticeTakeEffect) {
  ScratchFolder folder;
  Launch how;
  how.binary = FABLEWICK_BINARY;
  how.rows = 6;
  PtyProgram program(folder, how);
  program.waitUntilStable(Millis(300));
  ASSERT_TRUE(showsSizeNotice(program.screen()));
  EXPECT_EQ(noticeWords(program.screen()).find("Quitting loses"), std::string::npos);
  program.press("x");
  program.press("ann");
  ASSERT_TRUE(showsSizeNotice(program.screen()));
  EXPECT_NE(noticeWords(program.screen()).find("Quitting loses the answers typed so far."),
            std::string::npos)
      << program.screen().dump();
  program.press("\r");
  program.resize(80, 25);
  ASSERT_TRUE(program.waitForText(9, "What is the first name of a friend of yours?", 1))
      << program.screen().dump();
  // Ctrl-C at the notice still leaves.
  program.resize(80, 6);
  program.waitUntilStable();
  ASSERT_TRUE(showsSizeNotice(program.screen()));
  program.send(key::kCtrlC);
  EXPECT_TRUE(endsRestored(program, Millis(2000), {128 + SIGINT}));
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ShortWindows, ::testing::ValuesIn(kWalks),
                         [](const auto& walk) { return std::string(walk.param.name); });

}  // namespace
}  // namespace e2e
