// SPDX-License-Identifier: MIT
#include "story/questions.h"

#include "console/console.h"
#include "story/title_screen.h"

namespace story {

namespace {

using namespace console::palette;

constexpr int kQuestionRow = 9;
constexpr int kChoicesRow = 11;
constexpr std::size_t kNameLength = 10;
constexpr std::string_view kAnswersAtRisk = "the answers typed so far";
// Row 9 is blanked over columns 1 to 78 between questions.
constexpr int kBlankedColumns = 78;

constexpr const char* kIntroLines[] = {
    "This program will create some stories just for you based on the choices you make",
    "when answering the next few questions.  First, the computer needs to know who ",
    "you are and what you like.",
};

bool isEscape(const console::KeyCode& key) { return key == "\x1b"; }

bool isLetter(int code) { return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'); }

void drawQuestionScreen(console::Console& console) {
  console.setColours(kLightGrey, kBlue);
  console.clearScreen();
  drawHeader(console);
  console.setColours(kRed, kBlue);
  console.locate(24, 1);
  console.print("ESC - exit");
  console.locate(5, 1);
  console.setColours(kLightGrey, kBlue);
  for (const char* line : kIntroLines) console.printLine(line);
  console.printLine();
}

void blankRow(console::Console& console, int row) {
  console.locate(row, 1);
  console.setColours(kLightGrey, kBlue);
  console.print(std::string(kBlankedColumns, ' '));
}

// Draws the prompt and the entry. An entry longer than the room shows its
// last letters, so the screen never scrolls; the blank behind it rubs out
// the letter a Backspace left. Entry and blank stay within the columns that
// the blanking between questions covers, so the next question never shows
// a letter of this one.
void drawNameEntry(console::Console& console, std::string_view prompt, const std::string& entry) {
  console.setColours(kLightGrey, kBlue);
  console.locate(kQuestionRow, 1);
  console.print(prompt);
  const std::size_t room = kBlankedColumns - prompt.size() - 1;
  const std::string shown = entry.size() > room ? entry.substr(entry.size() - room) : entry;
  console.setColours(kBrightWhite, kBlue);
  console.print(shown);
  console.printLine(" ");
}

void drawPicker(console::Console& console, const LetterPicker& picker) {
  // Each word answers a click with its first letter; the last question's
  // words are gone.
  console.clearClickPlaces();
  console.setColours(kLightGrey, kBlue);
  console.locate(kQuestionRow, 1);
  console.printLine(picker.prompt);
  for (const PickerChoice& choice : picker.choices) {
    const std::string_view word = choice.word;
    console.locate(kChoicesRow, choice.column);
    console.addClickPlace(kChoicesRow, choice.column, static_cast<int>(word.size()),
                          std::string(1, word[0]));
    console.setColours(kBrightWhite, kBlue);
    console.print(std::string(1, static_cast<char>(word[0] - ('a' - 'A'))));
    console.setColours(kLightGrey, kBlue);
    console.printLine(word.substr(1));
  }
}

}  // namespace

std::optional<std::string> enterName(console::Console& console, std::string_view prompt) {
  std::string entry;
  drawNameEntry(console, prompt, entry);
  for (;;) {
    const console::KeyCode key = console.waitKey();
    const int code = console::firstCode(key);
    if (code == console::ascii::kEscape) return std::nullopt;
    if (code == console::ascii::kBackspace) {
      if (!entry.empty()) entry.pop_back();
    } else if (code == console::ascii::kEnter) {
      // A name needs at least one letter: Enter on an empty entry waits on.
      if (!entry.empty()) break;
      continue;
    } else if (key.size() == 1 && isLetter(code)) {
      entry += key;
      // From the first letter on, quitting throws answers away; they stay
      // for the whole run, so this is never taken back.
      console.setWorkAtRisk(kAnswersAtRisk);
    } else {
      continue;  // not for a name: no redraw
    }
    drawNameEntry(console, prompt, entry);
  }
  if (entry[0] >= 'a' && entry[0] <= 'z') entry[0] = static_cast<char>(entry[0] - ('a' - 'A'));
  if (entry.size() > kNameLength) entry.resize(kNameLength);
  return entry;
}

std::optional<std::string> pickByLetter(console::Console& console, const LetterPicker& picker) {
  drawPicker(console, picker);
  for (;;) {
    console.setColours(kBlack, kBlack);
    const console::KeyCode key = console.waitKey();
    if (isEscape(key)) return std::nullopt;
    for (const PickerChoice& choice : picker.choices) {
      const char lower = choice.word[0];
      const char upper = static_cast<char>(lower - ('a' - 'A'));
      if (key == std::string(1, lower) || key == std::string(1, upper))
        return std::string(choice.word);
    }
    if (picker.redrawOnUnknownKey) {
      blankRow(console, kQuestionRow);
      blankRow(console, kChoicesRow);
      drawPicker(console, picker);
    }
  }
}

Step runQuestions(console::Console& console, FablewickState& state) {
  drawQuestionScreen(console);
  Profile& profile = state.profile;

  auto name = enterName(console, "What is your first name? ");
  if (!name) return endProgram(console);
  profile.name = *name;
  blankRow(console, kQuestionRow);

  auto friendName = enterName(console, "What is the first name of a friend of yours? ");
  if (!friendName) return endProgram(console);
  profile.friendName = *friendName;
  blankRow(console, kQuestionRow);

  struct Question {
    const LetterPicker& picker;
    std::string& slot;
  };
  const Question picks[] = {
      {kColorPicker, profile.color}, {kFruitPicker, profile.fruit},
      {kShadePicker, profile.shade}, {kVegetablePicker, profile.vegetable},
      {kCandyPicker, profile.candy}, {kShapePicker, profile.shape},
  };
  for (std::size_t i = 0; i < std::size(picks); ++i) {
    auto word = pickByLetter(console, picks[i].picker);
    if (!word) return endProgram(console);
    picks[i].slot = *word;
    if (i + 1 < std::size(picks)) {
      blankRow(console, kQuestionRow);
      blankRow(console, kChoicesRow);
    }
  }
  return {ScreenId::StoryMenu};
}

}  // namespace story
