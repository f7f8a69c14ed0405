// SPDX-License-Identifier: MIT
#include "catalogue/catalogue_program.h"

#include "catalogue/category_screen.h"
#include "catalogue/custom_programs_page.h"
#include "catalogue/main_menu.h"
#include "catalogue/order_form.h"
#include "catalogue/order_recovery.h"
#include "catalogue/order_state.h"
#include "console/console.h"

namespace catalogue {

using namespace console::palette;

namespace {

ScreenId runScreen(ScreenId screen, console::Console& console, CatalogueState& state) {
  switch (screen) {
    case ScreenId::MainMenu:
      return runMainMenu(console, state);
    case ScreenId::SchoolsCategory:
      return runCategoryScreen(console, state, Category::Schools);
    case ScreenId::TeachersCategory:
      return runCategoryScreen(console, state, Category::Teachers);
    case ScreenId::StudentsCategory:
      return runCategoryScreen(console, state, Category::Students);
    case ScreenId::CustomPrograms:
      return runCustomProgramsPage(console, state);
    case ScreenId::OrderForm:
      return runOrderForm(console, state);
    case ScreenId::End:
      break;
  }
  return ScreenId::End;
}

}  // namespace

void runScreens(console::Console& console, CatalogueState& state, ScreenId first) {
  for (ScreenId screen = first; screen != ScreenId::End;) {
    screen = runScreen(screen, console, state);
  }
}

void runTallybook(console::Console& console) {
  CatalogueState state = startUpState();
  console.setColours(kLightGrey, kBlue);
  console.clearScreen();
  try {
    runScreens(console, state);
  } catch (const console::InputClosed&) {
    // The terminal closed or the system asked the program to end: the
    // order typed so far is kept in a file of its own, as "Save to disk"
    // would have written it.
    if (console.endedUnderTheUser()) saveOrderForRecovery(console, state);
    throw;
  }
}

}  // namespace catalogue
