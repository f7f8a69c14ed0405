// SPDX-License-Identifier: MIT
#include "catalogue/quantity_entry.h"

#include "catalogue/order_state.h"
#include "console/console.h"

namespace catalogue {

namespace {
void readQuantity(ProductSlot& slot) { slot.quantity = console::textToNumber(slot.quantityText); }
}  // namespace

void typeIntoQuantity(ProductSlot& slot, char character) {
  // A zero is replaced, so that typing 7 over "0" gives 7, not 07.
  if (console::textToNumber(slot.quantityText) == 0.0f) slot.quantityText.clear();
  slot.quantityText.push_back(character);
  if (slot.quantityText.size() > kQuantityTextLength) slot.quantityText.resize(kQuantityTextLength);
  readQuantity(slot);
}

void eraseFromQuantity(ProductSlot& slot) {
  if (!slot.quantityText.empty()) slot.quantityText.pop_back();
  if (slot.quantityText.empty()) slot.quantityText.push_back('0');
  readQuantity(slot);
}

}  // namespace catalogue
