// SPDX-License-Identifier: MIT
#include "catalogue/total_display.h"

#include "catalogue/order_state.h"
#include "console/console.h"

namespace catalogue {

using namespace console::palette;

namespace {
constexpr int kRow = 25;
constexpr int kColumn = 70;
// Above this the template would overflow into "%" and run past column 80,
// so the footer shows dashes instead.
constexpr float kLargestShownTotal = 99998.0f;
}  // namespace

std::string totalDisplayText(float runningTotal) {
  if (runningTotal > kLargestShownTotal) return "$------.--";
  return console::formatNumber(runningTotal, "$##,###.##");
}

void drawTotalDisplay(console::Console& console, const CatalogueState& state) {
  console.locate(kRow, kColumn);
  console.setColours(kLightGrey, kBlue);
  console.print(totalDisplayText(state.runningTotal));
  console.setWorkAtRisk(hasQuantities(state) ? "the order in progress" : "");
}

}  // namespace catalogue
