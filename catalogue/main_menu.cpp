// SPDX-License-Identifier: MIT
#include "catalogue/main_menu.h"

#include <string_view>

#include "catalogue/catalogue_header.h"
#include "catalogue/order_state.h"
#include "catalogue/publisher_texts.h"
#include "catalogue/total_display.h"
#include "console/console.h"

namespace catalogue {

using namespace console::palette;

namespace {

// 69 characters, so that the total display follows at column 70.
constexpr std::string_view kFooter =
    "ESC - exit                                              Total so far ";
static_assert(kFooter.size() == 69);

// The menu in one table of text, row and screen: an item's key is the digit its text starts with,
// and choosing it opens its screen. A new screen is a row here and its screen function (with its id
// in screen_id.h and its line in the program loop). The one item that opens no screen, the reset,
// names the menu itself: it empties the order and the menu stays.
struct MenuItem {
  std::string_view text;
  int row;
  ScreenId opens;
};

constexpr MenuItem kItems[] = {
    {"1 - Programs for Schools & Districts", 9, ScreenId::SchoolsCategory},
    {"2 - Programs for Teachers", 10, ScreenId::TeachersCategory},
    {"3 - Programs for Students (and fun)", 11, ScreenId::StudentsCategory},
    {"4 - Custom Programs", 12, ScreenId::CustomPrograms},
    {"5 - Print / Save Order Form", 14, ScreenId::OrderForm},
    {"6 - Reset Order Form", 15, ScreenId::MainMenu},
};

const MenuItem* itemOfKey(char key) {
  for (const MenuItem& item : kItems) {
    if (item.text[0] == key) return &item;
  }
  return nullptr;
}
constexpr int kItemColumn = 23;

void drawFooter(console::Console& console, const CatalogueState& state) {
  console.locate(25, 1);
  console.setColours(kRed, kBlue);
  console.print(kFooter);
  console.addClickPlacesIn(25, 1, kFooter,
                           {{"ESC - exit", console::ordinaryKey(console::ascii::kEscape)}});
  drawTotalDisplay(console, state);
}

void drawMainMenu(console::Console& console, const CatalogueState& state) {
  console.setColours(kLightGrey, kBlue);
  console.clearScreen();
  drawCatalogueHeader(console, state);
  console.locate(3, 11);
  console.setColours(kBrown, kBlue);
  console.print(kContactLine);
  drawFooter(console, state);
  console.setColours(kLightGrey, kBlue);
  for (const MenuItem& item : kItems) {
    console.locate(item.row, kItemColumn);
    console.print(item.text);
    // A click on an item is its key, the digit it starts with.
    console.addClickPlace(item.row, kItemColumn, static_cast<int>(item.text.size()),
                          std::string(1, item.text[0]));
  }
  console.locate(17, 31);
  console.print("Enter your choice");
  // Keys are awaited in black on black: nothing typed may show.
  console.setColours(kBlack, kBlack);
}

// Empties the order without asking; only the footer changes on screen.
void resetFromMenu(console::Console& console, CatalogueState& state) {
  resetOrder(state);
  drawFooter(console, state);
  console.locate(15, 20);
  console.setColours(kBlack, kBlack);
}

}  // namespace

ScreenId runMainMenu(console::Console& console, CatalogueState& state) {
  drawMainMenu(console, state);
  for (;;) {
    const console::KeyCode key = console.waitKey();
    if (key.size() != 1) continue;  // extended keys mean nothing here
    if (console::firstCode(key) == console::ascii::kEscape) {
      // Rows 1-24 only: the footer stays on row 25 as the program ends.
      console.setColours(kLightGrey, kBlack);
      console.clearScreen();
      return ScreenId::End;
    }
    const MenuItem* item = itemOfKey(key[0]);
    if (item == nullptr) continue;
    if (item->opens != ScreenId::MainMenu) return item->opens;
    resetFromMenu(console, state);
  }
}

}  // namespace catalogue
