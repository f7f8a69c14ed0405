// SPDX-License-Identifier: MIT
// Editing a product's quantity text on the category screens, one key at a
// time; the quantity is whatever number the text spells from its start.
#pragma once

#include <cstddef>

namespace catalogue {

struct ProductSlot;

// The longest quantity text: the width of the quantity field.
inline constexpr std::size_t kQuantityTextLength = 3;

// Appends a typed character. A text that reads as 0 ("", "0", "P") is
// replaced rather than extended, and a fourth character is dropped.
void typeIntoQuantity(ProductSlot& slot, char character);

// Removes the last character; an emptied text becomes "0".
void eraseFromQuantity(ProductSlot& slot);

}  // namespace catalogue
