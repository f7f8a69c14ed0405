// SPDX-License-Identifier: MIT
// The program-wide state of the catalogue: the product table, the order and
// the ship-to lines, with the rules that work on the order.
#pragma once

#include <array>
#include <string>

namespace catalogue {

inline constexpr int kFirstSlot = 1;
inline constexpr int kLastSlot = 60;

// The base program of the module family, the complete set, and the range of
// its add-on modules: ordering the base with any module earns the credit.
inline constexpr int kBaseProgram = 11;
inline constexpr int kCompleteSet = 12;
inline constexpr int kFirstModule = 13;
inline constexpr int kLastModule = 44;
inline constexpr float kBundleCredit = 7.50f;

struct ProductSlot {
  std::string title;  // empty: no product in this slot
  // Where the title stands on its category screen; set each time that
  // screen is drawn.
  int screenRow = 0;
  int screenColumn = 0;
  float quantity = 0.0f;     // read from quantityText
  std::string quantityText;  // what the user typed, 0 to 3 characters
  float unitPrice = 0.0f;    // dollars
};

struct ShipToLines {
  std::string name;
  std::string street;
  std::string cityLine;
};

// One plain struct for everything the screens share, so that a test can set
// up any order, position or total directly.
struct CatalogueState {
  std::array<ProductSlot, kLastSlot + 1> products{};  // slot 0 is never used
  // Always the order total rule applied to the current quantities.
  float runningTotal = 0.0f;
  std::string headerLine;
  int headerColumn = 0;
  ShipToLines shipTo;
  std::string formDestination;  // "LPT1:" or "order.txt"; empty until chosen
  // The highlighted product on the category screens, and the one
  // highlighted before the last key (redrawn in normal colours).
  int currentProduct = 0;
  int previousProduct = 0;
  // Set by the description page so that the category screen, drawn again
  // afterwards, keeps its highlighted product; cleared by every drawing.
  bool returnFlag = false;

  ProductSlot& product(int number) { return products.at(number); }
  const ProductSlot& product(int number) const { return products.at(number); }
};

// The state at program start: titles and prices filled, the order empty.
CatalogueState startUpState();

float lineTotal(const ProductSlot& slot);
bool bundleCreditApplies(const CatalogueState& state);
// The sum of all line totals in product order, less the bundle credit.
float orderTotal(const CatalogueState& state);
void recomputeRunningTotal(CatalogueState& state);
// Empties the order; titles, prices, ship-to lines and destination stay.
void resetOrder(CatalogueState& state);
// True when the quantities add up to zero.
bool orderIsEmpty(const CatalogueState& state);
// True when any product has a quantity other than zero: something the user
// typed that ending the program would lose.
bool hasQuantities(const CatalogueState& state);

}  // namespace catalogue
