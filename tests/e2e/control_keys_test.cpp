// SPDX-License-Identifier: MIT
// Keys that terminals and the PC treat specially, in a real terminal: Ctrl-C
// and Ctrl-\ are keys like any other, keys held with Shift, Ctrl or Alt are
// keys of their own (which no screen names, so they do nothing), and the
// notice for a small window is the one place Ctrl-C still leaves.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "ending_expectations.h"
#include "fablewick_steps.h"
#include "keys.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "tallybook_steps.h"

namespace e2e {
namespace {

std::vector<std::string> rowsOf(const VirtualScreen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(screen.row(row));
  return rows;
}

TEST(ControlKeys, CtrlCAndCtrlBackslashTypeNothingIntoANameAndEndNothing) {
  ScratchFolder folder;
  auto program = fablewick::start(folder);
  fablewick::leaveTitle(*program);
  program->press("Mar");
  program->press(key::kCtrlC);
  program->press(key::kCtrlBackslash);
  program->press("y\r");
  EXPECT_FALSE(program->hasEnded());
  ASSERT_TRUE(program->waitForText(9, fablewick::kFriendPrompt, 1));
  // The name was kept: it shows on the story menu.
  program->press("tom\robgpcs");
  ASSERT_TRUE(program->waitForText(5, "These stories are specially designed for Mary."));
}

TEST(ControlKeys, CtrlCOnACategoryScreenIsTypedAndTheOrderStays) {
  ScratchFolder folder;
  auto program = tallybook::start(folder);
  tallybook::openCategory(*program, '2');
  program->press("1");
  program->press("5");
  program->press(key::kCtrlC);  // the text is now 1, 5 and Ctrl-C: still 15
  EXPECT_FALSE(program->hasEnded());
  const tallybook::Place place = tallybook::placeOf(10);
  EXPECT_EQ(program->screen().text(place.row, place.fieldColumn, 3), " 15");
  EXPECT_EQ(program->screen().text(25, 70, 10), tallybook::totalText(375.0f));
  tallybook::backToMenu(*program);
  EXPECT_EQ(program->screen().text(25, 70, 10), tallybook::totalText(375.0f));
  program->press(key::kEscape);
  EXPECT_TRUE(endsRestored(*program, Millis(2000)));
}

TEST(ControlKeys, KeysWithShiftCtrlOrAltAreNotThePlainKeys) {
  // On a first story page: Shift+F1, Ctrl+F1 and Alt+F1 do not print,
  // Ctrl+PgDn and Alt+PgDn do not turn the page; plain PgDn still does.
  ScratchFolder folder;
  auto program = fablewick::startAtMenu(folder);
  fablewick::openStory(*program, 1);
  const std::vector<std::string> page = rowsOf(program->screen());
  for (std::string_view chord :
       {"\x1b[1;2P", "\x1b[1;5P", "\x1b[1;3P", "\x1bO2P", "\x1b[6;5~", "\x1b[6;3~"}) {
    program->press(chord);
  }
  EXPECT_EQ(rowsOf(program->screen()), page);
  EXPECT_FALSE(std::filesystem::exists(folder.work() / "lpt1.txt"));
  // Shift+PgDn is PgDn, as on the PC.
  fablewick::pageTo(*program, "\x1b[6;2~", fablewick::kLastKeyBar);

  // On a category screen: Ctrl and Alt with the cursor keys move nothing.
  // Shift with them is the plain key, as on the PC.
  auto catalogue = tallybook::start(folder);
  tallybook::openCategory(*catalogue, '2');
  const std::vector<std::string> screen = rowsOf(catalogue->screen());
  for (std::string_view chord : {"\x1b[1;5B", "\x1b[1;3B", "\x1b[1;5C", "\x1b[5;5~"}) {
    catalogue->press(chord);
  }
  EXPECT_EQ(rowsOf(catalogue->screen()), screen);
  catalogue->press("\x1b[1;2C");  // Shift+Right
  EXPECT_TRUE(coloursAt(catalogue->screen(), tallybook::placeOf(11).row,
                        tallybook::placeOf(11).fieldColumn, 3, 1, 7));
}

TEST(ControlKeys, TheNoticeForASmallWindowLeavesWithCtrlCAndSaysWhatIsLost) {
  ScratchFolder folder;
  auto program = tallybook::start(folder);
  tallybook::openCategory(*program, '2');
  tallybook::typeQuantity(*program, "2", 50.0f);
  program->resize(60, 20);
  ASSERT_TRUE(program->waitForText(1, "This window is 60x20;", 1));
  EXPECT_TRUE(program->waitUntilStable());
  std::string notice;
  for (int row = 1; row <= 20; ++row) notice += trimRight(program->screen().row(row)) + " ";
  EXPECT_NE(notice.find("press Ctrl-C to quit."), std::string::npos) << notice;
  EXPECT_NE(notice.find("Quitting loses the order in progress."), std::string::npos) << notice;
  for (int row = 1; row <= 20; ++row) {
    EXPECT_LE(characterCount(trimRight(program->screen().row(row))), 60) << row;
  }
  // Down to 20 columns the notice wraps, never cut.
  program->resize(20, 12);
  EXPECT_TRUE(program->waitUntilStable());
  EXPECT_TRUE(showsSizeNotice(program->screen()));
  notice.clear();
  for (int row = 1; row <= 12; ++row) notice += trimRight(program->screen().row(row)) + " ";
  EXPECT_NE(notice.find("Quitting loses the order in progress."), std::string::npos) << notice;
  // Other keys go to the program as ever (this one the screen ignores);
  // Ctrl-C ends the program as an interrupt would.
  program->press("x");
  EXPECT_FALSE(program->hasEnded());
  program->send(key::kCtrlC);
  EXPECT_TRUE(endsRestored(*program, Millis(2000), {128 + SIGINT}));
}

}  // namespace
}  // namespace e2e
