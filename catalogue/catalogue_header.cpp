#include "catalogue/catalogue_header.h"

#include "catalogue/order_state.h"
#include "console/console.h"

namespace catalogue {

namespace {
constexpr int kDateRow = 2;
constexpr int kDateColumn = 35;
}  // namespace

void drawCatalogueHeader(console::Console& console, const CatalogueState& state) {
  console.locate(1, state.headerColumn);
  console.setColours(3, 1);
  console.print(state.headerLine);
  console.locate(kDateRow, kDateColumn);
  console.setColours(2, 1);
  console.print(console.today());
}

}  // namespace catalogue
