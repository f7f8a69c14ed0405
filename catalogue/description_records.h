// SPDX-License-Identifier: MIT
// Which record of the description file describes each product: a constant
// table, read by the description page and by the tests that check what the
// page shows.
#pragma once

#include <array>

namespace catalogue {

struct ProductRecord {
  int product;
  int record;
};

// Products 13-44 are described by the record before their number; the rest
// as listed. The two editions of a student program share one description.
// A product listed nowhere has no record of its own.
inline constexpr ProductRecord kListedRecords[] = {
    {1, 6},   {2, 7},  {3, 9},   {4, 4},   {5, 1},   {6, 2},   {7, 8},   {10, 5},  {11, 10},
    {12, 11}, {45, 3}, {50, 44}, {51, 44}, {52, 45}, {53, 45}, {54, 47}, {55, 47}, {56, 46},
};

// The record that describes `product`, or 0 where there is none.
constexpr int descriptionRecordOf(int product) {
  if (product >= 13 && product <= 44) return product - 1;
  for (const ProductRecord& listed : kListedRecords) {
    if (listed.product == product) return listed.record;
  }
  return 0;
}

}  // namespace catalogue
