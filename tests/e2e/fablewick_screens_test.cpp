// SPDX-License-Identifier: MIT
// fablewick's title screen, question screen and story menu as a real
// terminal shows them: texts, box characters and colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fablewick_steps.h"
#include "keys.h"
#include "pc_colours.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "today.h"

namespace e2e {
namespace {

using namespace pc;
using namespace fablewick;

struct Placed {
  int row;
  int column;
  std::string text;
  int foreground;
};

// The fixed texts of the title screen, all on black.
const std::vector<Placed> kTitleTexts = {
    {10, 35, "Fablewick", kGreen},
    {11, 34, "Version 1.0", kGreen},
    {12, 39, "by", kBrown},
    {25, 29, "Press any key to begin", kBrown},
};

// Rows whose wording is the program's own: only where they start, their
// colour and that they stay inside the box (or on the row).
struct FreeLine {
  int row;
  int column;
  int foreground;
  int lastColumn;
};
const std::vector<FreeLine> kTitleFreeLines = {
    {13, 32, kBrown, 53},
    {14, 33, kCyan, 53},
    {15, 32, kCyan, 53},
    {20, 5, kLightGrey, 80},
};

TEST(FablewickScreens, TitleScreenHasItsDoubleBoxTextsAndColoursOnBlack) {
  ScratchFolder folder;
  auto program = start(folder);
  const VirtualScreen& screen = program->screen();

  // Code page 437 201, 205, 187 / 186 / 200, 205, 188 in their Unicode forms.
  std::string top = "\u2554";
  std::string bottom = "\u255A";
  for (int i = 0; i < 28; ++i) {
    top += "\u2550";
    bottom += "\u2550";
  }
  top += "\u2557";
  bottom += "\u255D";
  EXPECT_TRUE(shownAt(screen, 9, 25, top, kLightGrey, kBlack));
  EXPECT_TRUE(shownAt(screen, 16, 25, bottom, kLightGrey, kBlack));
  for (int row = 10; row <= 15; ++row) {
    EXPECT_TRUE(shownAt(screen, row, 25, "\u2551", kLightGrey, kBlack));
    EXPECT_TRUE(shownAt(screen, row, 54, "\u2551", kLightGrey, kBlack));
  }
  for (const Placed& text : kTitleTexts) {
    EXPECT_TRUE(shownAt(screen, text.row, text.column, text.text, text.foreground, kBlack));
  }
  for (const FreeLine& line : kTitleFreeLines) {
    const std::string row = trimmedRow(screen, line.row);
    const int start = line.column;
    EXPECT_NE(screen.cell(line.row, start).glyph, U' ') << "row " << line.row << " starts blank";
    EXPECT_EQ(screen.cell(line.row, start - 1).glyph, U' ') << "row " << line.row;
    // Up to the box's right side (or the row's end) the line's own colour.
    for (int column = start; column <= line.lastColumn; ++column) {
      const ScreenCell cell = screen.cell(line.row, column);
      if (cell.glyph == U' ') continue;
      EXPECT_EQ(cell.foreground, line.foreground) << "row " << line.row << ", column " << column;
    }
    if (line.lastColumn < 80) {
      EXPECT_TRUE(textAt(screen, line.row, line.lastColumn + 1, "\u2551"));
    }
  }
  EXPECT_TRUE(backgroundIs(screen, 1, 25, kBlack));
  for (int row : {1, 5, 8, 17, 24}) EXPECT_TRUE(rowBlank(screen, row));
}

TEST(FablewickScreens, AnExtendedKeyLeavesTheTitleForABlueQuestionScreen) {
  ScratchFolder folder;
  auto program = start(folder);
  leaveTitle(*program, key::kF1);
  const VirtualScreen& screen = program->screen();

  EXPECT_TRUE(backgroundIs(screen, 1, 24, kBlue));
  // Row 25 is blanked in 7 on 0 so the title's prompt does not linger.
  EXPECT_TRUE(rowBlank(screen, 25));
  EXPECT_TRUE(coloursAt(screen, 25, 1, 80, kLightGrey, kBlack));
  EXPECT_TRUE(shownAt(screen, 1, 35, "FABLEWICK", kBrown, kBlue));
  EXPECT_TRUE(shownAt(screen, 2, 35, todayAsShown(), kGreen, kBlue));
  EXPECT_TRUE(shownAt(screen, 24, 1, "ESC - exit", kRed, kBlue));
  EXPECT_TRUE(
      shownAt(screen, 5, 1,
              "This program will create some stories just for you based on the choices you make",
              kLightGrey, kBlue));
  EXPECT_TRUE(
      shownAt(screen, 6, 1,
              "when answering the next few questions.  First, the computer needs to know who ",
              kLightGrey, kBlue));
  EXPECT_TRUE(shownAt(screen, 7, 1, "you are and what you like.", kLightGrey, kBlue));
  EXPECT_TRUE(rowBlank(screen, 8));
  EXPECT_TRUE(shownAt(screen, 9, 1, std::string(kNamePrompt), kLightGrey, kBlue));
  EXPECT_EQ(trimmedRow(screen, 9), trimRight(std::string(kNamePrompt)));
}

struct Word {
  int column;
  std::string word;  // as shown: capital first letter
};

struct PickerCase {
  std::string prompt;
  std::vector<Word> words;
  std::string key;  // the answer given
};

// Every picker, as shown on rows 9 and 11, and the key that answers it.
const std::vector<PickerCase> kPickers = {
    {"Pick one of the colors below by typing the first letter of the color.",
     {{10, "Orange"},
      {20, "Purple"},
      {30, "Green"},
      {40, "Blue"},
      {50, "Violet"},
      {60, "Yellow"},
      {70, "Red"}},
     "O"},
    {"Pick one of the fruits below by typing the first letter of the fruit.",
     {{10, "Banana"},
      {20, "Lemon"},
      {30, "Apple"},
      {40, "Tomato"},
      {50, "Grape"},
      {60, "Raisin"},
      {70, "Pear"}},
     "b"},
    {"Pick one of the colors below by typing the first letter of the color.",
     {{10, "Beige"},
      {20, "Silver"},
      {30, "Gold"},
      {39, "Rainbow"},
      {50, "Pink"},
      {60, "Indigo"},
      {70, "Clear"}},
     "g"},
    {"Pick one of the vegetables below by typing the first letter of the vegetable.",
     {{8, "Asparagus"},
      {20, "Lettuce"},
      {30, "Celery"},
      {40, "Potato"},
      {50, "Onion"},
      {59, "Eggplant"},
      {70, "Radish"}},
     "p"},
    {"Pick one of the candies below by typing the first letter of the candy.",
     {{8, "Chocolate"},
      {20, "Licorice"},
      {30, "Peanut"},
      {39, "Taffy"},
      {47, "Strawberry"},
      {60, "Vanilla"},
      {70, "Mint"}},
     "c"},
    {"Pick one of the shapes below by typing the first letter of the shape.",
     {{10, "Square"},
      {20, "Cube"},
      {28, "Triangle"},
      {39, "Rectangle"},
      {50, "Octagon"},
      {60, "Hexagon"},
      {70, "Pentagon"}},
     "s"},
};

TEST(FablewickScreens, NameEntriesEchoAndEditAndEveryPickerShowsItsWords) {
  ScratchFolder folder;
  auto program = start(folder);
  leaveTitle(*program);
  const VirtualScreen& screen = program->screen();

  // Letters echo in bright white; digits, blanks and F1 are ignored;
  // Backspace takes the last letter back.
  program->press("ma 1ry");
  program->press(key::kF1);
  EXPECT_TRUE(shownAt(screen, 9, 1, std::string(kNamePrompt), kLightGrey, kBlue));
  EXPECT_TRUE(shownAt(screen, 9, 26, "mary", kBrightWhite, kBlue));
  program->press(key::kBackspace);
  EXPECT_EQ(trimmedRow(screen, 9), std::string(kNamePrompt) + "mar");
  program->press("y");
  program->send(key::kEnter);
  ASSERT_TRUE(program->waitForText(9, kFriendPrompt, 1));
  program->waitUntilStable();
  EXPECT_EQ(trimmedRow(screen, 9), trimRight(std::string(kFriendPrompt)));
  program->press("tom");
  EXPECT_TRUE(shownAt(screen, 9, 46, "tom", kBrightWhite, kBlue));
  program->send(key::kEnter);

  for (const PickerCase& picker : kPickers) {
    SCOPED_TRACE(picker.prompt);
    ASSERT_TRUE(program->waitForText(9, picker.prompt, 1));
    program->waitUntilStable();
    EXPECT_TRUE(shownAt(screen, 9, 1, picker.prompt, kLightGrey, kBlue));
    for (const Word& word : picker.words) {
      EXPECT_TRUE(shownAt(screen, 11, word.column, word.word.substr(0, 1), kBrightWhite, kBlue));
      EXPECT_TRUE(shownAt(screen, 11, word.column + 1, word.word.substr(1), kLightGrey, kBlue));
    }
    // A letter no word starts with is not an answer.
    program->press("z");
    EXPECT_TRUE(textAt(screen, 9, 1, picker.prompt));
    program->send(picker.key);
  }
  ASSERT_TRUE(program->waitForText(15, kMenuPrompt, 20));
}

TEST(FablewickScreens, EachQuestionShowsOnlyItsOwnPromptAfterLongNames) {
  ScratchFolder folder;
  auto program = start(folder);
  leaveTitle(*program);
  const VirtualScreen& screen = program->screen();
  program->press(std::string(60, 'z'));
  // The prompt and the last 52 letters: with the blank behind them, within
  // the 78 columns that are blanked between questions.
  EXPECT_EQ(characterCount(trimmedRow(screen, 9)), 77);
  program->send(key::kEnter);
  ASSERT_TRUE(program->waitForText(9, kFriendPrompt, 1));
  program->waitUntilStable();
  EXPECT_EQ(trimmedRow(screen, 9), trimRight(std::string(kFriendPrompt)));
  program->press(std::string(40, 'y'));
  program->send(key::kEnter);
  for (const PickerCase& picker : kPickers) {
    SCOPED_TRACE(picker.prompt);
    ASSERT_TRUE(program->waitForText(9, picker.prompt, 1));
    program->waitUntilStable();
    EXPECT_EQ(trimmedRow(screen, 9), picker.prompt);
    program->send(picker.key);
  }
  ASSERT_TRUE(program->waitForText(15, kMenuPrompt, 20));
}

TEST(FablewickScreens, StoryMenuIsBuiltFromTheAnswers) {
  ScratchFolder folder;
  auto program = startAtMenu(folder);
  const VirtualScreen& screen = program->screen();

  EXPECT_TRUE(backgroundIs(screen, 1, 24, kBlue));
  EXPECT_TRUE(shownAt(screen, 1, 35, "FABLEWICK", kBrown, kBlue));
  EXPECT_TRUE(shownAt(screen, 2, 35, todayAsShown(), kGreen, kBlue));
  EXPECT_TRUE(
      shownAt(screen, 5, 17, "These stories are specially designed for Mary.", kLightRed, kBlue));
  const std::vector<std::string> items = {
      "1 - Mary Meets The Tom Monster", "2 - Mary's Day at the Park", "3 - A Day At The Race Track",
      "4 - The Great Adventure", "5 - Mary And The Chocolate Candy Factory"};
  for (std::size_t item = 0; item < items.size(); ++item) {
    const int row = 9 + static_cast<int>(item);
    EXPECT_TRUE(shownAt(screen, row, 25, items[item], kLightGrey, kBlue));
    EXPECT_EQ(trimmedRow(screen, row), std::string(24, ' ') + items[item]);
  }
  EXPECT_TRUE(shownAt(screen, 15, 20, std::string(kMenuPrompt), kLightGrey, kBlue));
  EXPECT_TRUE(rowBlank(screen, 24));

  // Keys that choose nothing change nothing.
  const Snapshot before = snapshot(screen);
  for (std::string_view ignored :
       {std::string_view("6"), std::string_view("x"), key::kF1, std::string_view(";")}) {
    program->press(ignored);
  }
  EXPECT_TRUE(sameScreen(before, snapshot(screen)));
}

TEST(FablewickScreens, TenLetterNamesMoveTheMenuColumnToEighteen) {
  ScratchFolder folder;
  fablewick::Answers answers;
  answers.name = "christabel";
  answers.friendName = "maximilian";
  answers.picks = "obgpss";  // strawberry
  auto program = startAtMenu(folder, answers);
  const VirtualScreen& screen = program->screen();
  EXPECT_TRUE(textAt(screen, 9, 18, "1 - Christabel Meets The Maximilian Monster"));
  EXPECT_TRUE(textAt(screen, 13, 18, "5 - Christabel And The Strawberry Candy Factory"));
  EXPECT_TRUE(rowBlank(screen, 24));
}

}  // namespace
}  // namespace e2e
