// SPDX-License-Identifier: MIT
#include "story/questions.h"

namespace story {

// The words in the order and at the columns the screen shows them.
// clang-format off
const LetterPicker kColorPicker{
    "Pick one of the colors below by typing the first letter of the color.",
    {{{10, "orange"}, {20, "purple"}, {30, "green"}, {40, "blue"}, {50, "violet"},
      {60, "yellow"}, {70, "red"}}},
    false};

const LetterPicker kFruitPicker{
    "Pick one of the fruits below by typing the first letter of the fruit.",
    {{{10, "banana"}, {20, "lemon"}, {30, "apple"}, {40, "tomato"}, {50, "grape"},
      {60, "raisin"}, {70, "pear"}}},
    true};

const LetterPicker kShadePicker{
    "Pick one of the colors below by typing the first letter of the color.",
    {{{10, "beige"}, {20, "silver"}, {30, "gold"}, {39, "rainbow"}, {50, "pink"},
      {60, "indigo"}, {70, "clear"}}},
    false};

const LetterPicker kVegetablePicker{
    "Pick one of the vegetables below by typing the first letter of the vegetable.",
    {{{8, "asparagus"}, {20, "lettuce"}, {30, "celery"}, {40, "potato"}, {50, "onion"},
      {59, "eggplant"}, {70, "radish"}}},
    false};

const LetterPicker kCandyPicker{
    "Pick one of the candies below by typing the first letter of the candy.",
    {{{8, "chocolate"}, {20, "licorice"}, {30, "peanut"}, {39, "taffy"}, {47, "strawberry"},
      {60, "vanilla"}, {70, "mint"}}},
    false};

const LetterPicker kShapePicker{
    "Pick one of the shapes below by typing the first letter of the shape.",
    {{{10, "square"}, {20, "cube"}, {28, "triangle"}, {39, "rectangle"}, {50, "octagon"},
      {60, "hexagon"}, {70, "pentagon"}}},
    false};
// clang-format on

}  // namespace story
