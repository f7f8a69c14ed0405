#include "catalogue/order_state.h"

#include "catalogue/product_titles.h"
#include "catalogue/publisher_texts.h"

namespace catalogue {

namespace {

// The header line is drawn from this column on every screen, which centres
// its 28 characters.
constexpr int kHeaderColumn = 26;

float unitPriceOf(int product) {
  if (product >= kFirstModule && product <= kLastModule) return 7.50f;
  if (product >= 50 && product <= 56) return 10.00f;
  switch (product) {
    case 1:
      return 7.50f;
    case 2:
      return 7.50f;
    case 3:
      return 15.00f;
    case 4:
      return 30.00f;
    case 5:
      return 7.50f;
    case 6:
      return 35.00f;
    case 7:
      return 15.00f;
    case 10:
      return 25.00f;
    case kBaseProgram:
      return 25.00f;
    case kCompleteSet:
      return 200.00f;
    case 45:
      return 7.50f;
    default:
      return 0.00f;  // empty slots
  }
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
