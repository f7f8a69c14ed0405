// SPDX-License-Identifier: MIT
// Much more typed at once than any answer holds, and keys arriving faster
// than a slow terminal takes the screen: handled promptly, nothing lost.
#include <gtest/gtest.h>

#include <string>

#include "fablewick_steps.h"
#include "keys.h"
#include "pc_colours.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "screen_reach.h"
#include "step_failure.h"
#include "tallybook_steps.h"

namespace e2e {
namespace {

using namespace pc;

std::string lettersOfLength(std::size_t length, std::string head) {
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  while (head.size() < length) head += alphabet[head.size() % alphabet.size()];
  return head;
}

TEST(Paste, FiveThousandLettersIntoANameSettleAndTheNameKeepsTenLetters) {
  ScratchFolder folder;
  auto program = startAt(Where::FablewickName, folder);
  const Snapshot before = snapshot(program->screen());
  const std::string pasted = lettersOfLength(5000, "christabel");

  program->send(pasted);
  require(program->waitForInputRead(), *program, "the program reads the paste");
  require(program->waitUntilStable(kQuiet, Millis(5000)), *program, "the screen settles");

  const VirtualScreen& screen = program->screen();
  const std::string row = trimmedRow(screen, 9);
  ASSERT_EQ(row.rfind(fablewick::kNamePrompt, 0), 0u) << screen.dump();
  // Whatever part of the name the row shows, it is the end of what was typed.
  const std::string shown = row.substr(fablewick::kNamePrompt.size());
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(pasted.substr(pasted.size() - shown.size()), shown);
  // Nothing scrolled or spilled onto the other rows.
  const Snapshot after = snapshot(screen);
  for (int cell = 0; cell < 80 * 25; ++cell) {
    const int rowOfCell = cell / 80 + 1;
    if (rowOfCell == 9) continue;
    const ScreenCell& a = before.cells[static_cast<std::size_t>(cell)];
    const ScreenCell& b = after.cells[static_cast<std::size_t>(cell)];
    if (!looksAlike(a, b)) {
      ADD_FAILURE() << "row " << rowOfCell << " changed\n" << screen.dump();
      break;
    }
  }

  fablewick::Answers answers;
  answers.name = "";
  fablewick::answerQuestions(*program, answers);
  EXPECT_TRUE(shownAt(screen, 5, 14, "These stories are specially designed for Christabel.",
                      kLightRed, kBlue));
}

TEST(Paste, ThreeHundredCharactersIntoAShipToLineKeepTheFirst255WithABeepForEachOther) {
  ScratchFolder folder;
  auto program = startAt(Where::TallybookShipTo, folder);
  const int bellsBefore = program->screen().bells();
  std::string pasted;
  for (int i = 0; i < 300; ++i) pasted += static_cast<char>('0' + i % 10);

  program->send(pasted);
  require(program->waitForInputRead(), *program, "the program reads the paste");
  require(program->waitUntilStable(kQuiet, Millis(5000)), *program, "the screen settles");
  EXPECT_EQ(program->screen().bells() - bellsBefore, 45);

  program->send(key::kEnter);
  require(program->waitForText(6, tallybook::kShipToStreet), *program, "street prompt");
  program->send("1 Elm St\r");
  require(program->waitForText(7, tallybook::kShipToCity), *program, "city prompt");
  program->send("Oxbury\r");
  require(program->waitForText(10, "Print order form or Save to disk.", 3), *program,
          "destination prompt");
  tallybook::backToMenu(*program, "s");
  EXPECT_TRUE(textAt(program->screen(), 25, 70, "$     7.50"));

  const std::string form = readFile(folder.work() / "order.txt");
  EXPECT_NE(form.find("\r\n" + pasted.substr(0, 255) + "\r\n1 Elm St\r\nOxbury\r\n"),
            std::string::npos)
      << form;
}

// Keys typed faster than the program can show them over a slow line: an
// escape sequence that the kernel hands over in two reads is still one key,
// however long the program took to draw meanwhile.
TEST(SlowTerminal, CursorKeysHeldDownOverASlowLineAllArrive) {
  ScratchFolder folder;
  auto program = startAt(Where::TallybookCategory, folder);
  std::string downs;
  // From product 10, Down goes 10, 12, ... 44 and round to 10 again: 18
  // presses a round. 3000 presses end on product 34. Their screen output
  // is more than the terminal's buffers hold, so the program has to wait
  // for the slow line while keys are still coming in.
  for (int press = 0; press < 3000; ++press) downs += key::kDown;

  program->throttle(32 * 1024);
  program->send(downs);
  require(program->waitForInputRead(Millis(20000)), *program, "the program reads its keys");
  program->throttle(0);
  require(program->waitUntilStable(kQuiet, Millis(10000)), *program, "the screen settles");

  const VirtualScreen& screen = program->screen();
  EXPECT_TRUE(textAt(screen, 24, 1, tallybook::kCategoryPrompt)) << "left the category screen";
  EXPECT_TRUE(shownAt(screen, 17, 36, "  0", kBlue, kLightGrey)) << "product 34 highlighted\n"
                                                                 << screen.dump();
}

}  // namespace
}  // namespace e2e
