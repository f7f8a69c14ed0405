// SPDX-License-Identifier: MIT
// Ctrl-Z and resizes, as a user at a shell does them: the program gives the
// terminal back while stopped, and every screen comes back as it was, with
// nothing typed so far lost.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "ending_expectations.h"
#include "fablewick_steps.h"
#include "keys.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "screen_reach.h"
#include "step_failure.h"
#include "tallybook_steps.h"

namespace e2e {
namespace {

// What is typed before the interruption, and afterwards a key with the
// text it must bring to a row: proof that the program carries on where it
// was.
struct CarryOn {
  Where where;
  std::string_view typedBefore;
  std::string_view keysAfter;
  int row;
  std::string expectedAfter;
};

void PrintTo(const CarryOn& c, std::ostream* out) { *out << c.where; }

const std::vector<CarryOn> kCases = {
    {Where::FablewickName, "Mar", "y", 9, "What is your first name? Mary"},
    {Where::FablewickPage, "", key::kPgUp, 24, std::string(fablewick::kFirstKeyBar)},
    {Where::TallybookCategory, "", "2", 25, "Total so far $   800.00"},
    {Where::TallybookShipTo, "Ada", "m\r", 6, std::string(tallybook::kShipToStreet)},
};

std::string nameOf(const ::testing::TestParamInfo<CarryOn>& param) {
  return e2e::nameOf(param.param.where);
}

bool waitForAlternateScreen(PtyProgram& program) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!program.screen().alternateScreen() && std::chrono::steady_clock::now() < deadline) {
    program.pump(Millis(20));
  }
  return program.screen().alternateScreen() && program.waitUntilStable();
}

class CtrlZ : public ::testing::TestWithParam<CarryOn> {};

TEST_P(CtrlZ, StopsWithTheTerminalGivenBackAndResumesOnTheSameScreen) {
  const CarryOn& scenario = GetParam();
  ScratchFolder folder;
  auto program = startAt(scenario.where, folder);
  if (!scenario.typedBefore.empty()) program->press(scenario.typedBefore);
  const Snapshot before = snapshot(program->screen());
  const bool cursorShown = program->screen().cursorVisible();

  program->send(key::kCtrlZ);
  ASSERT_TRUE(program->waitForStop()) << "Ctrl-Z did not stop the program\n"
                                      << program->screen().dump();
  EXPECT_EQ(program->processState(), 'T');
  // While it is stopped, the shell and the user have the terminal as it was.
  EXPECT_TRUE(terminalHandedBack(*program));

  program->sendSignal(SIGCONT);
  require(waitForAlternateScreen(*program), *program, "full screen again after SIGCONT");
  EXPECT_TRUE(sameScreen(before, snapshot(program->screen())));
  EXPECT_EQ(program->screen().cursorVisible(), cursorShown);
  EXPECT_EQ(program->modes().c_lflag & (ICANON | ECHO), 0u) << "raw mode again";

  program->send(scenario.keysAfter);
  EXPECT_TRUE(program->waitForText(scenario.row, scenario.expectedAfter))
      << program->screen().dump();
}

INSTANTIATE_TEST_SUITE_P(OnSomeScreens, CtrlZ, ::testing::ValuesIn(kCases), nameOf);

class Resize : public ::testing::TestWithParam<CarryOn> {};

TEST_P(Resize, TooSmallShowsANoticeAndBackToSizeShowsTheSameScreen) {
  const CarryOn& scenario = GetParam();
  ScratchFolder folder;
  auto program = startAt(scenario.where, folder);
  if (!scenario.typedBefore.empty()) program->press(scenario.typedBefore);
  const Snapshot before = snapshot(program->screen());

  // Too narrow, or too short even with every blank row left out. (Keys
  // typed at the notice take effect: see window_size_test.cpp.)
  for (const auto& [columns, rows] : {std::pair{70, 20}, std::pair{79, 25}, std::pair{80, 3}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    program->resize(columns, rows);
    program->waitUntilStable();
    EXPECT_TRUE(showsSizeNotice(program->screen()));
  }
  EXPECT_TRUE(showsSizeNotice(program->screen()));

  program->resize(80, 25);
  program->waitUntilStable();
  EXPECT_TRUE(sameScreen(before, snapshot(program->screen())));

  program->send(scenario.keysAfter);
  EXPECT_TRUE(program->waitForText(scenario.row, scenario.expectedAfter))
      << program->screen().dump();
}

INSTANTIATE_TEST_SUITE_P(OnSomeScreens, Resize, ::testing::ValuesIn(kCases), nameOf);

TEST(CtrlZThenKill, AStoppedProgramEndedAsAShellEndsAJobLeavesTheTerminalRestored) {
  ScratchFolder folder;
  auto program = startAt(Where::TallybookCategory, folder);
  program->send(key::kCtrlZ);
  ASSERT_TRUE(program->waitForStop());
  // What a shell's `kill %1` does: SIGTERM, then SIGCONT so that it is seen.
  program->sendSignal(SIGTERM);
  program->sendSignal(SIGCONT);
  EXPECT_TRUE(endsRestored(*program, Millis(2000), {128 + SIGTERM}));
}

TEST(CtrlZThenResize, ATerminalResizedWhileStoppedIsMeasuredOnResuming) {
  ScratchFolder folder;
  auto program = startAt(Where::FablewickMenu, folder);
  const Snapshot before = snapshot(program->screen());
  program->send(key::kCtrlZ);
  ASSERT_TRUE(program->waitForStop());
  program->resize(70, 20);
  program->sendSignal(SIGCONT);
  require(waitForAlternateScreen(*program), *program, "full screen again after SIGCONT");
  EXPECT_TRUE(showsSizeNotice(program->screen()));
  program->resize(80, 25);
  program->waitUntilStable();
  EXPECT_TRUE(sameScreen(before, snapshot(program->screen())));
}

TEST(StartedTooSmall, AKeyTypedAtTheNoticeTakesEffectAndTheScreenShowsOnceLargeEnough) {
  ScratchFolder folder;
  Launch how = fablewick::launch();
  how.columns = 60;
  how.rows = 20;
  PtyProgram program(folder, how);
  program.waitUntilStable();
  require(program.screen().alternateScreen(), program, "full screen");
  EXPECT_TRUE(showsSizeNotice(program.screen()));
  // Any key leaves the title screen, seen or not.
  program.press("x");
  EXPECT_TRUE(showsSizeNotice(program.screen()));
  program.resize(80, 25);
  EXPECT_TRUE(program.waitForText(9, fablewick::kNamePrompt, 1)) << program.screen().dump();
}

TEST(RapidResizes, ARunOfResizesEndsOnTheSameScreen) {
  ScratchFolder folder;
  auto program = startAt(Where::TallybookDescription, folder);
  const Snapshot before = snapshot(program->screen());
  for (int step = 0; step < 30; ++step) {
    program->resize(60 + step % 4 * 10, 20 + step % 3 * 3);
    program->pump(Millis(1));
  }
  program->resize(80, 25);
  program->waitUntilStable();
  EXPECT_TRUE(sameScreen(before, snapshot(program->screen())));
  EXPECT_FALSE(program->hasEnded());
}

TEST(ResizeLarger, TheScreenStaysAtTheTopLeftOfALargerTerminal) {
  ScratchFolder folder;
  auto program = startAt(Where::TallybookCategory, folder);
  const Snapshot before = snapshot(program->screen());

  program->resize(100, 30);
  program->waitUntilStable();
  const VirtualScreen& screen = program->screen();
  for (int row = 1; row <= 30; ++row) {
    for (int column = 1; column <= 100; ++column) {
      const ScreenCell cell = screen.cell(row, column);
      if (row <= 25 && column <= 80) {
        const ScreenCell& was = before.cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
        if (!looksAlike(cell, was)) {
          ADD_FAILURE() << "row " << row << ", column " << column << " changed\n" << screen.dump();
          return;
        }
      } else if (cell.glyph != U' ' || cell.background != kDefaultColour) {
        ADD_FAILURE() << "row " << row << ", column " << column
                      << " outside the 80x25 screen is drawn on\n"
                      << screen.dump();
        return;
      }
    }
  }
  program->resize(80, 25);
  program->waitUntilStable();
  EXPECT_TRUE(sameScreen(before, snapshot(program->screen())));
}

TEST(ResizeKeepsAnswers, ANameTypedBeforeAndDuringTheNoticeIsTheNameStored) {
  ScratchFolder folder;
  auto program = startAt(Where::FablewickName, folder);
  program->press("mary");
  program->resize(60, 20);
  program->waitUntilStable();
  program->press("xyz");
  program->resize(80, 25);
  program->waitUntilStable();
  fablewick::Answers answers;
  answers.name = "";
  fablewick::answerQuestions(*program, answers);
  EXPECT_TRUE(program->waitForText(5, "These stories are specially designed for Maryxyz."))
      << program->screen().dump();
}

}  // namespace
}  // namespace e2e
