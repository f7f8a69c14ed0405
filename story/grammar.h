// SPDX-License-Identifier: MIT
// The few places where the words of a story depend on an answer: plural
// endings, the article before a word, and the capitalised candy of a title.
// Each rule compares the stored pick word exactly, as the pick lists spell it.
#pragma once

#include <string>
#include <string_view>

namespace story {

// "tomato" takes "es", every other fruit "s".
std::string fruitPlural(std::string_view fruit);

// "potato" and "radish" take "es"; "asparagus", "lettuce" and "celery" stay
// as they are; every other vegetable ("onion", "eggplant") takes "s".
std::string vegetablePlural(std::string_view vegetable);

// Every shape takes "s".
std::string shapePlural(std::string_view shape);

// "an" before "orange", "indigo" and "octagon", else "a". These are the
// only picks with an article slot that begin with a vowel sound.
std::string_view articleFor(std::string_view word);

// The candy with its first character in upper case when that character is
// a lower-case ASCII letter; anything else stays as it is.
std::string candyTitle(std::string_view candy);

}  // namespace story
