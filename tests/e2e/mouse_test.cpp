// SPDX-License-Identifier: MIT
// The mouse in a real terminal: clicks reported in SGR form act as the keys
// the screens name, and the terminal's mouse modes never outlive the program.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "ending_expectations.h"
#include "fablewick_steps.h"
#include "keys.h"
#include "pty_program.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "step_failure.h"
#include "tallybook_steps.h"

namespace e2e {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";

// What a terminal sends for a left click on a cell (press, then release).
std::string click(int row, int column) {
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

int columnOf(const VirtualScreen& screen, int row, std::string_view text) {
  const std::string shown = screen.row(row);
  const std::size_t at = shown.find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Whether the modes were switched off after they were last switched on.
bool mouseOffAtTheEnd(const std::string& output) {
  const std::size_t on = output.rfind(kMouseOn);
  const std::size_t off = output.rfind(kMouseOff);
  return on != std::string::npos && off != std::string::npos && off > on;
}

TEST(Mouse, AClickOnAMenuTitleOpensItsStoryAndF1Prints) {
  ScratchFolder folder;
  auto program = fablewick::startAtMenu(folder);
  EXPECT_NE(program->output().find(kMouseOn), std::string::npos);
  const VirtualScreen& screen = program->screen();
  // Nowhere in particular: nothing happens.
  const std::string before = screen.dump();
  program->press(click(20, 3));
  EXPECT_EQ(screen.dump(), before);
  program->send(click(11, columnOf(screen, 11, "3 - ") + 4));
  require(program->waitForText(24, fablewick::kFirstKeyBar, 1), *program, "story 3, page 1");
  program->send(click(24, columnOf(screen, 24, "F1 - Print") + 1));
  require(program->waitForText(12, fablewick::kPrintPrompt, 1), *program, "print prompt");
}

TEST(Mouse, AClickOnAProductThenTypingSetsThatProductsQuantity) {
  ScratchFolder folder;
  auto program = tallybook::start(folder);
  tallybook::openCategory(*program, '1');
  const tallybook::Place second = tallybook::placeOf(2);
  program->press(click(second.row, second.titleColumn + 1));
  tallybook::typeQuantity(*program, "4", 4 * 7.5f);
  EXPECT_TRUE(program->screen().text(second.row, second.fieldColumn, 3) == "  4")
      << program->screen().dump();
}

TEST(Mouse, AnEightyByTwentyFourWindowMapsClicksPastTheRowLeftOut) {
  ScratchFolder folder;
  folder.copyDescriptionFile();
  Launch how = tallybook::launch();
  how.rows = 24;
  auto program = std::make_unique<PtyProgram>(folder, how);
  program->waitUntilStable(Millis(300));
  program->press("1");
  const VirtualScreen& screen = program->screen();
  // The footer, row 25 of the screen, shows on the window's last row: a
  // blank row above it is left out.
  const int f2 = columnOf(screen, 24, "F2 - Description");
  ASSERT_GT(f2, 0) << screen.dump();
  program->send(click(24, f2 + 3));
  EXPECT_TRUE(program->waitForText(24, "ESC to return", 1)) << screen.dump();
}

TEST(Mouse, ModesAreOffOnEveryWayOutAndNeverOnWithNoMouse) {
  {
    ScratchFolder folder;
    auto program = tallybook::start(folder);
    program->send(key::kEscape);
    ASSERT_TRUE(endsRestored(*program, Millis(2000), {0}));
    EXPECT_TRUE(mouseOffAtTheEnd(program->output())) << "ESC";
  }
  {
    ScratchFolder folder;
    auto program = tallybook::start(folder);
    program->sendSignal(SIGTERM);
    ASSERT_TRUE(endsRestored(*program, Millis(2000), {128 + SIGTERM}));
    EXPECT_TRUE(mouseOffAtTheEnd(program->output())) << "a signal";
  }
  {
    ScratchFolder folder;
    auto program = tallybook::start(folder);
    program->send(key::kCtrlZ);
    ASSERT_TRUE(program->waitForStop());
    program->pump(Millis(100));
    EXPECT_TRUE(mouseOffAtTheEnd(program->output())) << "suspended";
    program->sendSignal(SIGCONT);
    require(program->waitForText(17, tallybook::kMenuPrompt, 31), *program, "back");
    EXPECT_FALSE(mouseOffAtTheEnd(program->output())) << "on again after resuming";
  }
  {
    ScratchFolder folder;
    Launch how = tallybook::launch();
    how.environment = {"NO_MOUSE=1"};
    auto program = tallybook::start(folder, how);
    EXPECT_EQ(program->output().find(kMouseOn), std::string::npos);
  }
}

}  // namespace
}  // namespace e2e
