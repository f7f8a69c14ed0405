// SPDX-License-Identifier: MIT
// The question screen: two names and six picks by first letter, stored in
// the profile.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "story/flow.h"

namespace console {
class Console;
}

namespace story {

// One word a letter picker offers: where it stands on row 11 and the word
// stored when its first letter is typed.
struct PickerChoice {
  int column;
  const char* word;  // lower case; shown with its first letter capital
};

struct LetterPicker {
  const char* prompt;
  std::array<PickerChoice, 7> choices;
  bool redrawOnUnknownKey;  // the fruit picker draws itself again
};

extern const LetterPicker kColorPicker;
extern const LetterPicker kFruitPicker;
extern const LetterPicker kShadePicker;
extern const LetterPicker kVegetablePicker;
extern const LetterPicker kCandyPicker;
extern const LetterPicker kShapePicker;

// Runs the whole question sequence on a freshly drawn question screen. ESC
// at any question ends the program.
Step runQuestions(console::Console& console, FablewickState& state);

// A name entry on row 9. Returns the name (first letter made upper case,
// cut to 10 letters), or nothing when ESC asks to leave.
std::optional<std::string> enterName(console::Console& console, std::string_view prompt);

// A letter picker on rows 9 and 11. Returns the chosen word, or nothing when
// ESC asks to leave.
std::optional<std::string> pickByLetter(console::Console& console, const LetterPicker& picker);

}  // namespace story
