// SPDX-License-Identifier: MIT
#include "catalogue/catalogue_program.h"

#include "catalogue/category_screen.h"
#include "catalogue/custom_programs_page.h"
#include "catalogue/main_menu.h"
#include "catalogue/order_form.h"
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
  runScreens(console, state);
}

}  // namespace catalogue
