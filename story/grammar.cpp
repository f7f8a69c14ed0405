// SPDX-License-Identifier: MIT
#include "story/grammar.h"

namespace story {

std::string fruitPlural(std::string_view fruit) {
  std::string plural(fruit);
  plural += fruit == "tomato" ? "es" : "s";
  return plural;
}

std::string vegetablePlural(std::string_view vegetable) {
  std::string plural(vegetable);
  if (vegetable == "potato" || vegetable == "radish") {
    plural += "es";
  } else if (vegetable != "asparagus" && vegetable != "lettuce" && vegetable != "celery") {
    plural += "s";
  }
  return plural;
}

std::string shapePlural(std::string_view shape) {
  std::string plural(shape);
  plural += "s";
  return plural;
}

std::string_view articleFor(std::string_view word) {
  if (word == "orange" || word == "indigo" || word == "octagon") return "an";
  return "a";
}

std::string candyTitle(std::string_view candy) {
  std::string title(candy);
  // Only the ASCII lower-case letters change; a byte outside them (a digit,
  // a letter already upper case) is kept.
  if (!title.empty() && title[0] >= 'a' && title[0] <= 'z') {
    title[0] = static_cast<char>(title[0] - ('a' - 'A'));
  }
  return title;
}

}  // namespace story
