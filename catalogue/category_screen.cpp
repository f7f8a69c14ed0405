// SPDX-License-Identifier: MIT
#include "catalogue/category_screen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    case Category::Schools:
      return kSchools;
    case Category::Teachers:
      return kTeachers;
    case Category::Students:
      return kStudents;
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

constexpr int kQuantityWidth = 3;

// A run of cells on one row.
struct Span {
  int row;
  int column;
  int length;
  bool holds(int r, int c) const { return r == row && c >= column && c < column + length; }
};

// One pass of a category screen, from its drawing to the next: where each
// product's quantity drawing went. A quantity too large for its field is
// written wider, by the template's overflow rule, over what stands beside
// it (or, with no room left on the row, on the next row); whatever it
// covered is drawn again when it shrinks.
struct CategoryView {
  const CategoryLayout& layout;
  int lastProduct = 0;
  std::array<std::optional<Span>, kLastSlot + 1> drawn{};
};

Span titleSpan(const ProductSlot& slot) {
  return {slot.screenRow, slot.screenColumn, static_cast<int>(slot.title.size())};
}

Span fieldSpan(const ProductSlot& slot) {
  return {slot.screenRow, slot.screenColumn + kQuantityOffset, kQuantityWidth};
}

void drawTitle(console::Console& console, const ProductSlot& slot) {
  console.locate(slot.screenRow, slot.screenColumn);
  console.setColours(kLightGrey, kBlue);
  console.print(slot.title);
}

void drawQuantity(console::Console& console, const CatalogueState& state, CategoryView& view,
                  int product);

// Puts back what belongs in cells that an earlier, wider quantity drawing
// covered: titles and other quantities whole, blanks elsewhere.
void restoreCells(console::Console& console, const CatalogueState& state, CategoryView& view,
                  int drawnProduct, const std::vector<std::pair<int, int>>& cells) {
  std::vector<int> titles;
  std::vector<int> quantities;
  for (const auto& [row, column] : cells) {
    bool claimed = false;
    for (int product = view.layout.firstProduct; product <= view.lastProduct; ++product) {
      const ProductSlot& slot = state.product(product);
      if (titleSpan(slot).holds(row, column)) {
        titles.push_back(product);
        claimed = true;
      } else if (product != drawnProduct && fieldSpan(slot).holds(row, column)) {
        quantities.push_back(product);
        claimed = true;
      }
    }
    if (!claimed) {
      console.locate(row, column);
      console.setColours(kLightGrey, kBlue);
      console.print(" ");
    }
  }
  for (int product : titles) drawTitle(console, state.product(product));
  for (int product : quantities) drawQuantity(console, state, view, product);
}

// Writes a product's quantity through "###" in its field, highlighted when
// it is the current product.
void drawQuantity(console::Console& console, const CatalogueState& state, CategoryView& view,
                  int product) {
  const ProductSlot& slot = state.product(product);
  const Span field = fieldSpan(slot);
  console.locate(field.row, field.column);
  if (product == state.currentProduct) {
    console.setColours(kBlue, kLightGrey);
  } else {
    console.setColours(kBrightWhite, kBlue);
  }
  const std::string text = console::formatNumber(slot.quantity, "###");
  console.print(text);
  const int length = static_cast<int>(text.size());
  const Span now{console.screen().cursorRow(), console.screen().cursorColumn() - length, length};
  const std::optional<Span> before = std::exchange(view.drawn.at(product), now);

  // Stale: what the last drawing covered and this one does not, and the
  // field itself when this drawing had to go to the next row.
  std::vector<std::pair<int, int>> stale;
  auto addStale = [&stale, &now](const Span& span) {
    for (int column = span.column; column < span.column + span.length; ++column) {
      const std::pair<int, int> cell{span.row, column};
      if (!now.holds(span.row, column) &&
          std::find(stale.begin(), stale.end(), cell) == stale.end()) {
        stale.push_back(cell);
      }
    }
  };
  if (before) addStale(*before);
  addStale(field);
  if (!stale.empty()) restoreCells(console, state, view, product, stale);
}

// Draws the whole screen; the view learns the last product the highlight
// may reach.
void drawCategoryScreen(console::Console& console, CatalogueState& state, CategoryView& view) {
  const CategoryLayout& layout = view.layout;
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
  console.addClickPlacesIn(25, 1, kFooter,
                           {{"ESC - exit", console::ordinaryKey(console::ascii::kEscape)},
                            {"F2 - Description", console::extendedKey(console::scan::kF2)}});
  drawTotalDisplay(console, state);
  console.locate(24, 1);
  console.setColours(kLightRed, kBlue);
  console.print(kPrompt);
  state.returnFlag = false;

  for (int product = layout.firstProduct; product <= layout.lastSlot; ++product) {
    const int index = product - layout.firstProduct;
    ProductSlot& slot = state.product(product);
    slot.screenRow = layout.firstRow + index / layout.productsPerRow;
    slot.screenColumn =
        layout.titleColumns.at(static_cast<std::size_t>(index % layout.productsPerRow));
  }
  // The titled products run on from the first without a gap; counting them
  // gives the end of the highlight's range.
  view.drawn.fill(std::nullopt);
  view.lastProduct = layout.firstProduct - 1;
  for (int product = layout.firstProduct; product <= layout.lastSlot; ++product) {
    if (state.product(product).title.empty()) continue;
    ++view.lastProduct;
  }
  // Every quantity in plain colours at first; the highlight follows. A
  // click on a title or its quantity takes the highlight there.
  const int current = state.currentProduct;
  state.currentProduct = 0;
  for (int product = layout.firstProduct; product <= view.lastProduct; ++product) {
    const ProductSlot& slot = state.product(product);
    drawTitle(console, slot);
    drawQuantity(console, state, view, product);
    for (const Span& span : {titleSpan(slot), fieldSpan(slot)}) {
      console.addClickPlace(span.row, span.column, span.length, console::choiceKey(product));
    }
  }
  console.setWheelKeys(console::extendedKey(console::scan::kUp),
                       console::extendedKey(console::scan::kDown));
  state.currentProduct = current;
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
  CategoryView view{layout};
  // Each pass draws the screen afresh: on entry, and after a description.
  for (;;) {
    drawCategoryScreen(console, state, view);
    const int lastProduct = view.lastProduct;
    bool redraw = false;
    while (!redraw) {
      drawQuantity(console, state, view, state.previousProduct);
      drawQuantity(console, state, view, state.currentProduct);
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
      } else if (const std::optional<int> clicked = console::choiceOf(key)) {
        if (*clicked >= first && *clicked <= lastProduct) state.currentProduct = *clicked;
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
