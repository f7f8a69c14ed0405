// SPDX-License-Identifier: MIT
// What the catalogue's flow tests share: key names, a scripted run of the
// program over a state the test sets up, and checks on frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue_program.h"
#include "catalogue/order_state.h"
#include "console/console.h"
#include "console/scripted_backend.h"

namespace catalogue::test {

using console::Frame;
using console::KeyCode;

inline const KeyCode kEsc = console::ordinaryKey(console::ascii::kEscape);
inline const KeyCode kEnter = console::ordinaryKey(console::ascii::kEnter);
inline const KeyCode kBackspace = console::ordinaryKey(console::ascii::kBackspace);
inline const KeyCode kF1 = console::extendedKey(console::scan::kF1);
inline const KeyCode kF2 = console::extendedKey(console::scan::kF2);
inline const KeyCode kUp = console::extendedKey(console::scan::kUp);
inline const KeyCode kDown = console::extendedKey(console::scan::kDown);
inline const KeyCode kLeft = console::extendedKey(console::scan::kLeft);
inline const KeyCode kRight = console::extendedKey(console::scan::kRight);
inline const KeyCode kPgDn = console::extendedKey(console::scan::kPgDn);
inline const KeyCode kHome = console::extendedKey(console::scan::kHome);

using Keys = std::vector<KeyCode>;

inline Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Keys typed(std::string_view text) { return console::typed(text); }

// One run of the program over a scripted machine. The state starts as at
// program start; a test changes it before start() to begin anywhere.
struct TallyRun {
  console::ScriptedBackend backend;
  console::Console console{backend};
  CatalogueState state = startUpState();
  bool ended = false;  // left through ESC on the main menu

  explicit TallyRun(Keys keys = {}) : backend(std::move(keys)) {}

  // Runs until the program ends or waits for a key the script lacks.
  void start(ScreenId first = ScreenId::MainMenu) {
    try {
      runScreens(console, state, first);
      ended = true;
    } catch (const console::InputClosed&) {
    }
  }

  // Opens a category screen with `product` highlighted, as it is drawn
  // again after a description.
  void startOn(ScreenId category, int product) {
    state.currentProduct = product;
    state.previousProduct = product;
    state.returnFlag = true;
    start(category);
  }

  // Sets a quantity as if typed, and the running total with it.
  void order(int product, int quantity) {
    state.product(product).quantity = static_cast<float>(quantity);
    state.product(product).quantityText = std::to_string(quantity);
    recomputeRunningTotal(state);
  }

  const Frame& shot(std::size_t index) const { return backend.snapshots().at(index); }
  const Frame& last() const { return backend.lastFrame(); }
};

inline std::string text(const Frame& frame, int row, int column, int length) {
  return console::textAt(frame, row, column, length);
}

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }

// Every cell of the span has the colour pair.
inline ::testing::AssertionResult hasColours(const Frame& frame, int row, int column, int length,
                                             int foreground, int background) {
  for (int c = column; c < column + length; ++c) {
    const console::Cell& cell = frame.at(row, c);
    if (cell.foreground != foreground || cell.background != background) {
      return ::testing::AssertionFailure()
             << "row " << row << " column " << c << " is " << int(cell.foreground) << " on "
             << int(cell.background) << ", not " << foreground << " on " << background;
    }
  }
  return ::testing::AssertionSuccess();
}

// Every cell of the span has the background colour.
inline ::testing::AssertionResult hasBackground(const Frame& frame, int row, int column, int length,
                                                int background) {
  for (int c = column; c < column + length; ++c) {
    if (frame.at(row, c).background != background) {
      return ::testing::AssertionFailure() << "row " << row << " column " << c << " has background "
                                           << int(frame.at(row, c).background);
    }
  }
  return ::testing::AssertionSuccess();
}

// Where a product's quantity field stands, worked out from the screen
// layouts independently of the program.
struct FieldPosition {
  int row;
  int column;
};

inline FieldPosition quantityField(int product) {
  if (product <= 9) return {product + 5, 56};
  if (product <= 45) return {5 + (product - 10) / 2, product % 2 == 0 ? 36 : 75};
  return {product - 44, 56};
}

// The number of cells drawn in the highlight's colours.
inline int highlightedCells(const Frame& frame) {
  int count = 0;
  for (const console::Cell& cell : frame.cells) {
    if (cell.foreground == 1 && cell.background == 7) ++count;
  }
  return count;
}

}  // namespace catalogue::test
