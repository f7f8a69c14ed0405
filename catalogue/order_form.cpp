// SPDX-License-Identifier: MIT
#include "catalogue/order_form.h"

#include <string>
#include <string_view>

#include "catalogue/catalogue_header.h"
#include "catalogue/order_form_writer.h"
#include "catalogue/order_state.h"
#include "console/console.h"

namespace catalogue {

using namespace console::palette;

namespace {

constexpr const char* kPrinter = "LPT1:";
constexpr const char* kOrderFile = "order.txt";

// A prompt in brown at column 1, then one line read in light grey behind it.
std::string askLine(console::Console& console, int row, std::string_view prompt) {
  console.locate(row, 1);
  console.setColours(kBrown, kBlue);
  console.print(prompt);
  console.setColours(kLightGrey, kBlue);
  return console.readLine();
}

void drawShipToScreen(console::Console& console, const CatalogueState& state) {
  // Row 25 is left alone: the menu's footer and its total stay in view.
  console.setColours(kLightGrey, kBlue);
  console.clearScreen();
  drawCatalogueHeader(console, state);
}

// "Print order form or Save to disk." with the key letters in white. Returns
// the destination chosen, or "" for ESC. Other keys are not answers.
std::string askDestination(console::Console& console) {
  console.locate(10, 3);
  console.setColours(kBrightWhite, kBlue);
  console.print("P");
  console.setColours(kLightGrey, kBlue);
  console.print("rint order form or ");
  console.setColours(kBrightWhite, kBlue);
  console.print("S");
  console.setColours(kLightGrey, kBlue);
  console.print("ave to disk.");
  // "Print order form" and "Save to disk." answer clicks with P and S.
  console.addClickPlace(10, 3, 16, "P");
  console.addClickPlace(10, 23, 13, "S");
  console.setColours(kBlack, kBlack);
  for (;;) {
    const console::KeyCode key = console.waitKey();
    if (key.size() != 1) continue;
    switch (key.front()) {
      case console::ascii::kEscape:
        return {};
      case 'P':
      case 'p':
        return kPrinter;
      case 'S':
      case 's':
        return kOrderFile;
      default:
        break;
    }
  }
}

// The only precaution before printing; it does not test the printer.
bool printerReady(console::Console& console) {
  console.locate(12, 1);
  console.setColours(kBrown, kBlue);
  console.print("Hit any key when the printer is ready");
  console.addClickPlace(12, 1, 37, console::ordinaryKey(console::ascii::kEnter));
  console.setColours(kBlack, kBlack);
  return console::firstCode(console.waitKey()) != console::ascii::kEscape;
}

// The form is built in full and put in place on close(); a failure there
// leaves any earlier "order.txt" as it was.
void writeForm(console::Console& console, const CatalogueState& state) {
  console.setPrintoutTitle(orderFormTitle(state.shipTo.name));
  console::OutputFile out = console.openOutput(state.formDestination);
  writeOrderForm(out, state, console.today());
  out.close();
}

// A failed printout or save is told on the ship-to screen; the order, the
// ship-to lines and the earlier file survive it.
void reportFailure(console::Console& console, const CatalogueState& state,
                   const console::Failure& failure) {
  const std::string what = state.formDestination == kPrinter
                               ? "Could not print the order form: "
                               : std::string("Could not save ") + kOrderFile + ": ";
  console.locate(14, 1);
  console.setColours(kLightRed, kBlue);
  console.print(what + failure.what());
  console.locate(15, 1);
  console.setColours(kLightGrey, kBlue);
  console.print("Press any key to return to the menu.");
  console.setColours(kBlack, kBlack);
  console.waitKey();
}

}  // namespace

ScreenId runOrderForm(console::Console& console, CatalogueState& state) {
  if (orderIsEmpty(state)) return ScreenId::MainMenu;
  drawShipToScreen(console, state);
  state.shipTo.name = askLine(console, 5, "Ship to name: ");
  state.shipTo.street = askLine(console, 6, "Ship to street: ");
  state.shipTo.cityLine = askLine(console, 7, "Ship to City, Sate, Zip: ");

  const std::string destination = askDestination(console);
  if (destination.empty()) return ScreenId::MainMenu;
  state.formDestination = destination;
  if (destination == kPrinter && !printerReady(console)) return ScreenId::MainMenu;

  try {
    writeForm(console, state);
  } catch (const console::Failure& failure) {
    reportFailure(console, state, failure);
  }
  return ScreenId::MainMenu;
}

}  // namespace catalogue
