// SPDX-License-Identifier: MIT
// Walking tallybook from screen to screen in a pseudo-terminal, and where
// its screens put things.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pty_program.h"

namespace e2e {
class ScratchFolder;
}

namespace e2e::tallybook {

inline constexpr std::string_view kMenuPrompt = "Enter your choice";
inline constexpr std::string_view kMenuFooter =
    "ESC - exit                                              Total so far ";
inline constexpr std::string_view kCategoryFooter =
    "ESC - exit                   F2 - Description           Total so far ";
inline constexpr std::string_view kCategoryPrompt =
    "Enter the quantity to order for each product. Use the cursor keys to move.";
inline constexpr std::string_view kShipToName = "Ship to name: ";
inline constexpr std::string_view kShipToStreet = "Ship to street: ";
inline constexpr std::string_view kShipToCity = "Ship to City, Sate, Zip: ";
inline constexpr std::string_view kPrinterReady = "Hit any key when the printer is ready";
inline constexpr std::string_view kMissingLine1 =
    "  The catalog description database (CATDB.DAT) is missing.  No program";
inline constexpr std::string_view kMissingLine2 = "  descriptions are available.";

Launch launch();

// Starts the program and waits for its main menu.
std::unique_ptr<PtyProgram> start(const ScratchFolder& folder, Launch how = launch());

// Main menu key "1", "2" or "3" to its category screen.
void openCategory(PtyProgram& program, char key);
// ESC from a category screen (or any key from the custom-programs page)
// back to the main menu.
void backToMenu(PtyProgram& program, std::string_view key = "\x1b");
// Types a quantity on the highlighted product and waits for the total.
void typeQuantity(PtyProgram& program, std::string_view keys, float expectedTotal);
// F2 (or Enter) on a category screen: waits for the description page or
// the missing-file page.
void openDescription(PtyProgram& program, std::string_view key = "\x1bOQ");
// ESC on the description page, back to the category screen.
void closeDescription(PtyProgram& program);
// Main menu key "5", the three ship-to lines, up to the destination prompt.
void fillShipTo(PtyProgram& program, std::string_view name, std::string_view street,
                std::string_view city);

// Where a product stands on its category screen.
struct Place {
  int row;
  int titleColumn;
  int fieldColumn;  // the three-character quantity field
};
Place placeOf(int product);

// The total display: "$" and the amount through "$##,###.##", or
// "$------.--" above 99998.
std::string totalText(float total);
// An amount through a "#,###.##"-style template of `width` positions.
std::string amountText(float amount, int width);

}  // namespace e2e::tallybook
