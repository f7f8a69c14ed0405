// SPDX-License-Identifier: MIT
// A story as data: its title and each body line as a template of fixed text
// and slots, which composition fills from the profile.
//
// Slots in a template:
//   {Name} {Friend} {Color} {Fruit} {Shade} {Vegetable} {Candy} {Shape}
//   {CandyTitle}    Candy with its first letter in upper case
//   {Fruit+s}       Fruit and its plural ending: "es" after tomato, else "s"
//   {Vegetable+s}   Vegetable and its plural ending: "es" after potato and
//                   radish, "s" after onion and eggplant, none after
//                   asparagus, lettuce and celery
//   {Shape+s}       Shape and "s"
//   {a Color} {a Shade} {a Shape}
//                   the article ("an" before orange, indigo and octagon,
//                   else "a"), a blank, and the word
// Everything else is copied as it stands, blanks included.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace story {

// A line the story leaves as the buffer reset made it (a blank line).
inline constexpr const char* kUnwritten = nullptr;

struct StoryText {
  std::string_view menuTitle;  // template of the story's line on the menu
  std::string_view title;      // template of line 1
  int lastLine;                // the story's last buffer line
  // The first buffer line of pages 1, 2 and 3; 0 where there is no page.
  std::array<int, 3> pageStarts;
  // Lines after each of which the printout adds one more blank line.
  std::vector<int> extraPrintedBlankAfter;
  // Templates of lines 2 to lastLine, in order: body[0] is line 2.
  // A blank line is " ".
  std::vector<const char*> body;
};

}  // namespace story
