// SPDX-License-Identifier: MIT
// The product table at start-up and the rules of the order: its total, the
// bundle credit, the reset and the empty-order test.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "catalogue/order_state.h"
#include "catalogue/product_titles.h"
#include "catalogue/publisher_texts.h"

namespace catalogue {
namespace {

bool isTitledSlot(int product) {
  return (product >= 1 && product <= 7) || (product >= 10 && product <= 45) ||
         (product >= 50 && product <= 56);
}

TEST(OrderState, StartUpFillsTheTableAndEmptiesTheOrder) {
  struct PriceRange {
    int first;
    int last;
    float price;
  };
  const std::vector<PriceRange> prices = {
      {1, 2, 7.50f},   {3, 3, 15.00f},   {4, 4, 30.00f},   {5, 5, 7.50f},     {6, 6, 35.00f},
      {7, 7, 15.00f},  {8, 9, 0.00f},    {10, 11, 25.00f}, {12, 12, 200.00f}, {13, 45, 7.50f},
      {46, 49, 0.00f}, {50, 56, 10.00f}, {57, 60, 0.00f},
  };
  const CatalogueState state = startUpState();
  for (const PriceRange& range : prices) {
    for (int product = range.first; product <= range.last; ++product) {
      SCOPED_TRACE(product);
      const ProductSlot& slot = state.product(product);
      EXPECT_EQ(slot.unitPrice, range.price);
      EXPECT_EQ(slot.title, productTitle(product));
      EXPECT_EQ(slot.title.empty(), !isTitledSlot(product));
      EXPECT_EQ(slot.quantity, 0.0f);
      EXPECT_EQ(slot.quantityText, "");
    }
  }
  EXPECT_EQ(state.runningTotal, 0.0f);
  EXPECT_FALSE(state.returnFlag);
  EXPECT_EQ(state.headerLine, kHeaderLine);
  EXPECT_EQ(state.headerColumn, 26);
  EXPECT_TRUE(orderIsEmpty(state));
}

TEST(OrderState, TotalRuleAndBundleCredit) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> quantities;
    bool credit;
    float total;
  };
  const std::vector<Case> cases = {
      {"nothing ordered", {}, false, 0.0f},
      {"base and first module", {{11, 1}, {13, 1}}, true, 25.00f},
      {"base and last module", {{11, 1}, {44, 1}}, true, 25.00f},
      {"base and module 43", {{11, 1}, {43, 1}}, true, 25.00f},
      {"credit taken once", {{11, 2}, {13, 1}, {20, 1}, {30, 1}}, true, 65.00f},
      {"many copies of modules", {{11, 1}, {13, 5}, {14, 5}}, true, 92.50f},
      {"module alone", {{13, 1}}, false, 7.50f},
      {"base alone", {{11, 1}}, false, 25.00f},
      {"45 is no module", {{11, 1}, {45, 1}}, false, 32.50f},
      {"complete set with a module", {{12, 1}, {13, 1}}, false, 207.50f},
      {"complete set with the base", {{11, 1}, {12, 1}}, false, 225.00f},
      {"all three categories", {{1, 1}, {50, 2}, {56, 1}, {10, 1}}, false, 62.50f},
      {"largest complete-set order", {{12, 999}}, false, 199800.00f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CatalogueState state = startUpState();
    for (const auto& [product, quantity] : c.quantities) state.product(product).quantity = quantity;
    EXPECT_EQ(bundleCreditApplies(state), c.credit);
    recomputeRunningTotal(state);
    EXPECT_EQ(state.runningTotal, c.total);
    EXPECT_EQ(orderIsEmpty(state), c.quantities.empty());
  }
}

TEST(OrderState, ResetEmptiesTheOrderOnly) {
  CatalogueState state = startUpState();
  for (int product : {1, 11, 13, 56}) {
    state.product(product).quantity = 3.0f;
    state.product(product).quantityText = "3";
  }
  recomputeRunningTotal(state);
  state.shipTo = {"Ann Lee", "12 Oak Lane", "Elmira"};
  state.formDestination = "order.txt";

  resetOrder(state);

  for (int product = kFirstSlot; product <= kLastSlot; ++product) {
    EXPECT_EQ(state.product(product).quantity, 0.0f) << product;
    EXPECT_EQ(state.product(product).quantityText, "") << product;
    EXPECT_EQ(state.product(product).title, productTitle(product)) << product;
  }
  EXPECT_EQ(state.product(12).unitPrice, 200.00f);
  EXPECT_EQ(state.runningTotal, 0.0f);
  EXPECT_TRUE(orderIsEmpty(state));
  EXPECT_EQ(state.shipTo.name, "Ann Lee");
  EXPECT_EQ(state.shipTo.cityLine, "Elmira");
  EXPECT_EQ(state.formDestination, "order.txt");
}

}  // namespace
}  // namespace catalogue
