// SPDX-License-Identifier: MIT
#include "catalogue/catalogue_header.h"

#include "catalogue/order_state.h"
#include "console/console.h"

namespace catalogue {

using namespace console::palette;

namespace {
constexpr int kDateRow = 2;
constexpr int kDateColumn = 35;
}  // namespace

void drawCatalogueHeader(console::Console& console, const CatalogueState& state) {
  console.locate(1, state.headerColumn);
  console.setColours(kCyan, kBlue);
  console.print(state.headerLine);
  console.locate(kDateRow, kDateColumn);
  console.setColours(kGreen, kBlue);
  console.print(console.today());
}

}  // namespace catalogue
