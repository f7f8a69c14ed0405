#include "catalogue/category_screen.h"

#include <array>
#include <string_view>

#include "catalogue/catalogue_header.h"
#include "catalogue/description_page.h"
#include "catalogue/order_state.h"
#include "catalogue/quantity_entry.h"
#include "catalogue/total_display.h"
#include "console/console.h"

namespace catalogue {

using namespace console::palette;

namespace {

// What sets the three screens apart. Products are laid out in reading
// order: productsPerRow to a row from firstRow, the n-th of a row at
// titleColumns[n]. Up and Down step by a whole row.
struct CategoryLayout {
  std::string_view heading;
  int headingColumn;
  int firstProduct;
  int lastSlot;  // the end of the category's range of slots
  int firstRow;
  int productsPerRow;
  std::array<int, 2> titleColumns;
};

constexpr CategoryLayout kSchools{"Programs for Schools / Districts", 24, 1, 9, 6, 1, {22, 0}};
constexpr CategoryLayout kTeachers{"Programs for Teachers", 29, 10, 45, 5, 2, {2, 41}};
constexpr CategoryLayout kStudents{"Programs for Students and Fun", 26, 50, 59, 6, 1, {22, 0}};

const CategoryLayout& layoutOf(Category category) {
  switch (category) {
    case Category::Schools: return kSchools;
    case Category::Teachers: return kTeachers;
    case Category::Students: return kStudents;
  }
  return kSchools;
}

// The three-character quantity field stands this far right of the title.
constexpr int kQuantityOffset = 34;

constexpr std::string_view kFooter =
    "ESC - exit                   F2 - Description           Total so far ";
static_assert(kFooter.size() == 69);
constexpr std::string_view kPrompt =
    "Enter the quantity to order for each product. Use the cursor keys to move.";

void drawQuantity(console::Console& console, const ProductSlot& slot, bool highlighted) {
  console.locate(slot.screenRow, slot.screenColumn + kQuantityOffset);
  if (highlighted) {
    console.setColours(kBlue, kLightGrey);
  } else {
    console.setColours(kBrightWhite, kBlue);
  }
  console.printNumber(slot.quantity, "###");
}

// Draws the whole screen and returns the last product the highlight may
// reach.
int drawCategoryScreen(console::Console& console, CatalogueState& state,
                       const CategoryLayout& layout) {
  console.setColours(kLightGrey, kBlue);
  console.clearScreen();
  drawCatalogueHeader(console, state);
  console.locate(3, layout.headingColumn);
  console.setColours(kLightRed, kBlue);
  console.print(layout.heading);
  // Coming back from a description keeps the product the user was on.
  if (!state.returnFlag) {
    state.currentProduct = layout.firstProduct;
    state.previousProduct = layout.firstProduct;
  }
  console.locate(25, 1);
  console.setColours(kRed, kBlue);
  console.print(kFooter);
  drawTotalDisplay(console, state);
  console.locate(24, 1);
  console.setColours(kLightRed, kBlue);
  console.print(kPrompt);
  state.returnFlag = false;

  for (int product = layout.firstProduct; product <= layout.lastSlot; ++product) {
    const int index = product - layout.firstProduct;
    ProductSlot& slot = state.product(product);
    slot.screenRow = layout.firstRow + index / layout.productsPerRow;
    slot.screenColumn = layout.titleColumns.at(static_cast<std::size_t>(index % layout.productsPerRow));
  }
  // The titled products run on from the first without a gap; counting them
  // gives the end of the highlight's range.
  int lastProduct = layout.firstProduct - 1;
  for (int product = layout.firstProduct; product <= layout.lastSlot; ++product) {
    const ProductSlot& slot = state.product(product);
    if (slot.title.empty()) continue;
    ++lastProduct;
    console.locate(slot.screenRow, slot.screenColumn);
    console.setColours(kLightGrey, kBlue);
    console.print(slot.title);
    drawQuantity(console, slot, false);
  }
  return lastProduct;
}

// The highlight after a move of `step` products, wrapping at either end of
// the range to the other end.
int movedProduct(int current, int step, int first, int last) {
  const int moved = current + step;
  if (moved > last) return first;
  if (moved < first) return last;
  return moved;
}

void showTotal(console::Console& console, CatalogueState& state) {
  recomputeRunningTotal(state);
  drawTotalDisplay(console, state);
}

}  // namespace

ScreenId runCategoryScreen(console::Console& console, CatalogueState& state, Category category) {
  const CategoryLayout& layout = layoutOf(category);
  // Each pass draws the screen afresh: on entry, and after a description.
  for (;;) {
    const int lastProduct = drawCategoryScreen(console, state, layout);
    bool redraw = false;
    while (!redraw) {
      drawQuantity(console, state.product(state.previousProduct), false);
      drawQuantity(console, state.product(state.currentProduct), true);
      console.setColours(kBlack, kBlack);
      const console::KeyCode key = console.waitKey();
      const int code = console::firstCode(key);

      if (key.size() == 1 && code == console::ascii::kEscape) {
        state.returnFlag = false;
        return ScreenId::MainMenu;
      }
      if (key.size() == 1 && code == console::ascii::kBackspace) {
        eraseFromQuantity(state.product(state.currentProduct));
        showTotal(console, state);
        continue;
      }
      state.previousProduct = state.currentProduct;
      const int first = layout.firstProduct;
      const int current = state.currentProduct;
      if ((key.size() == 1 && code == console::ascii::kEnter) ||
          console::isExtended(key, console::scan::kF2)) {
        showDescription(console, state);
        redraw = true;
      } else if (console::isExtended(key, console::scan::kDown)) {
        state.currentProduct = movedProduct(current, layout.productsPerRow, first, lastProduct);
      } else if (console::isExtended(key, console::scan::kUp)) {
        state.currentProduct = movedProduct(current, -layout.productsPerRow, first, lastProduct);
      } else if (console::isExtended(key, console::scan::kRight)) {
        state.currentProduct = movedProduct(current, 1, first, lastProduct);
      } else if (console::isExtended(key, console::scan::kLeft)) {
        state.currentProduct = movedProduct(current, -1, first, lastProduct);
      } else if (key.size() == 1) {
        // Letters, digits, punctuation and control codes alike; P, H, M, K
        // and "<" share their codes with scan codes but come without the
        // NUL, so they are typed too.
        typeIntoQuantity(state.product(state.currentProduct), key.front());
        showTotal(console, state);
      }
    }
  }
}

}  // namespace catalogue
