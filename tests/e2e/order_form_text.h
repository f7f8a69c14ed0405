// SPDX-License-Identifier: MIT
// The order form tallybook writes, rebuilt from what the user ordered, to
// compare with "order.txt" and "lpt1.txt".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {

struct OrderedProduct {
  std::string title;  // as its category screen shows it
  float unitPrice;
  int quantity;
};

struct Order {
  std::string name;
  std::string street;
  std::string city;
  std::vector<OrderedProduct> products;  // in product-number order
  float credit = 0.0f;
};

// The form's bytes match the order: CR LF line ends, a closing form feed,
// every line where it belongs. The publisher's address lines are the
// program's own wording; only where they start is checked.
::testing::AssertionResult isOrderForm(const std::string& bytes, const Order& order,
                                       const std::string& date);

}  // namespace e2e
