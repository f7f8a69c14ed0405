// SPDX-License-Identifier: MIT
#include "catalogue/order_state.h"

#include "catalogue/product_titles.h"
#include "catalogue/publisher_texts.h"

namespace catalogue {

namespace {

// The header line is drawn from this column on every screen, which centres
// its 28 characters.
constexpr int kHeaderColumn = 26;

// The unit prices of the products that are priced one by one, in product
// order; the add-on modules and the students' programs share one price.
struct ProductPrice {
  int product;
  float price;
};
constexpr ProductPrice kSinglePrices[] = {
    {1, 7.50f},
    {2, 7.50f},
    {3, 15.00f},
    {4, 30.00f},
    {5, 7.50f},
    {6, 35.00f},
    {7, 15.00f},
    {10, 25.00f},
    {kBaseProgram, 25.00f},
    {kCompleteSet, 200.00f},
    {45, 7.50f},
};

float unitPriceOf(int product) {
  if (product >= kFirstModule && product <= kLastModule) return 7.50f;
  if (product >= 50 && product <= 56) return 10.00f;
  for (const ProductPrice& entry : kSinglePrices) {
    if (entry.product == product) return entry.price;
  }
  return 0.00f;  // empty slots
}

}  // namespace

CatalogueState startUpState() {
  CatalogueState state;
  for (int product = kFirstSlot; product <= kLastSlot; ++product) {
    ProductSlot& slot = state.product(product);
    slot.title = std::string(productTitle(product));
    slot.unitPrice = unitPriceOf(product);
  }
  resetOrder(state);
  state.headerLine = std::string(kHeaderLine);
  state.headerColumn = kHeaderColumn;
  return state;
}

float lineTotal(const ProductSlot& slot) { return slot.quantity * slot.unitPrice; }

bool bundleCreditApplies(const CatalogueState& state) {
  if (!(state.product(kBaseProgram).quantity > 0.0f)) return false;
  for (int module = kFirstModule; module <= kLastModule; ++module) {
    if (state.product(module).quantity > 0.0f) return true;
  }
  return false;
}

float orderTotal(const CatalogueState& state) {
  // Added up in single precision, in product order, as the order form does.
  float total = 0.0f;
  for (int product = kFirstSlot; product <= kLastSlot; ++product) {
    total += lineTotal(state.product(product));
  }
  if (bundleCreditApplies(state)) total -= kBundleCredit;
  return total;
}

void recomputeRunningTotal(CatalogueState& state) { state.runningTotal = orderTotal(state); }

void resetOrder(CatalogueState& state) {
  for (int product = kFirstSlot; product <= kLastSlot; ++product) {
    state.product(product).quantity = 0.0f;
    state.product(product).quantityText.clear();
  }
  state.runningTotal = 0.0f;
}

bool orderIsEmpty(const CatalogueState& state) {
  float sum = 0.0f;
  for (int product = kFirstSlot; product <= kLastSlot; ++product) {
    sum += state.product(product).quantity;
  }
  return sum == 0.0f;
}

bool hasQuantities(const CatalogueState& state) {
  for (int number = kFirstSlot; number <= kLastSlot; ++number) {
    if (state.product(number).quantity != 0.0f) return true;
  }
  return false;
}

}  // namespace catalogue
