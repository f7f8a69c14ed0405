// SPDX-License-Identifier: MIT
// The eight answers of the question screen.
#pragma once

#include <string>

namespace story {

struct Profile {
  std::string name;        // 1-10 letters, first upper case
  std::string friendName;  // 1-10 letters, first upper case
  std::string color;       // lower-case words of the pick lists
  std::string fruit;
  std::string shade;
  std::string vegetable;
  std::string candy;
  std::string shape;
};

}  // namespace story
