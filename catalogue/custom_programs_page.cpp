// SPDX-License-Identifier: MIT
#include "catalogue/custom_programs_page.h"

#include "catalogue/catalogue_header.h"
#include "catalogue/order_state.h"
#include "catalogue/publisher_texts.h"
#include "console/console.h"

namespace catalogue {

using namespace console::palette;

namespace {
constexpr int kFirstTextRow = 5;
}  // namespace

ScreenId runCustomProgramsPage(console::Console& console, const CatalogueState& state) {
  console.setColours(kLightGrey, kBlue);
  console.clearScreen();
  drawCatalogueHeader(console, state);
  // The clear leaves row 25 alone, so this covers only the start of the
  // menu's footer; its total stays visible to the right.
  console.locate(25, 1);
  console.setColours(kRed, kBlue);
  console.print("ESC to exit");
  console.addClickPlace(25, 1, 11, console::ordinaryKey(console::ascii::kEscape));
  console.locate(3, 32);
  console.setColours(kLightRed, kBlue);
  console.print("Custom Programs");
  console.setColours(kLightGrey, kBlue);
  int row = kFirstTextRow;
  for (std::string_view line : kCustomProgramsText) {
    console.locate(row++, 1);
    console.print(line);
  }
  console.setColours(kBlack, kBlack);
  // Any key at all goes back, whatever the footer says.
  console.waitKey();
  return ScreenId::MainMenu;
}

}  // namespace catalogue
