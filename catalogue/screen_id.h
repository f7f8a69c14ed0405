// SPDX-License-Identifier: MIT
// The screens of the catalogue program, as states of its flow.
#pragma once

namespace catalogue {

// Each screen function draws its screen, runs its key loop and returns the
// screen that comes next; the program loop runs until End. The description
// page is not here: it is called from a category screen and returns to it.
enum class ScreenId {
  MainMenu,
  SchoolsCategory,
  TeachersCategory,
  StudentsCategory,
  CustomPrograms,
  OrderForm,
  End,
};

}  // namespace catalogue
