// SPDX-License-Identifier: MIT
#include "screen_reach.h"

#include "fablewick_steps.h"
#include "keys.h"
#include "scratch_folder.h"
#include "step_failure.h"
#include "tallybook_steps.h"

namespace e2e {

namespace {

std::unique_ptr<PtyProgram> fablewickAt(Where where, const ScratchFolder& folder, Launch how) {
  how.binary = FABLEWICK_BINARY;
  auto program = fablewick::start(folder, how);
  if (where == Where::FablewickTitle) return program;
  fablewick::leaveTitle(*program);
  if (where == Where::FablewickName) return program;
  if (where == Where::FablewickPicker) {
    program->send("mary\rtom\r");
    require(program->waitForText(9, "Pick one of the colors", 1), *program, "colour picker");
    require(program->waitUntilStable(), *program, "colour picker settles");
    return program;
  }
  fablewick::answerQuestions(*program);
  if (where == Where::FablewickMenu) return program;
  fablewick::openStory(*program, 5);
  fablewick::pageTo(*program, key::kPgDn, fablewick::kMiddleKeyBar);
  if (where == Where::FablewickPrintPrompt) fablewick::openPrintPrompt(*program);
  return program;
}

std::unique_ptr<PtyProgram> tallybookAt(Where where, const ScratchFolder& folder, Launch how) {
  how.binary = TALLYBOOK_BINARY;
  folder.copyDescriptionFile();
  auto program = tallybook::start(folder, how);
  switch (where) {
    case Where::TallybookCategory:
    case Where::TallybookDescription:
      tallybook::openCategory(*program, '2');
      tallybook::typeQuantity(*program, "3", 75.0f);
      if (where == Where::TallybookDescription) tallybook::openDescription(*program);
      break;
    case Where::TallybookCustomPage:
      program->send("4");
      require(program->waitForText(3, "Custom Programs", 32), *program, "custom-programs page");
      require(program->waitUntilStable(), *program, "custom-programs page settles");
      break;
    case Where::TallybookShipTo:
    case Where::TallybookDestination:
      tallybook::openCategory(*program, '1');
      tallybook::typeQuantity(*program, "1", 7.5f);
      tallybook::backToMenu(*program);
      if (where == Where::TallybookDestination) {
        tallybook::fillShipTo(*program, "Ada", "1 Elm St", "Oxbury");
      } else {
        program->send("5");
        require(program->waitForText(5, tallybook::kShipToName, 1), *program, "ship-to screen");
        require(program->waitUntilStable(), *program, "ship-to screen settles");
      }
      break;
    default:
      break;
  }
  return program;
}

}  // namespace

std::string nameOf(Where where) {
  switch (where) {
    case Where::FablewickTitle:
      return "FablewickTitle";
    case Where::FablewickName:
      return "FablewickName";
    case Where::FablewickPicker:
      return "FablewickPicker";
    case Where::FablewickMenu:
      return "FablewickMenu";
    case Where::FablewickPage:
      return "FablewickPage";
    case Where::FablewickPrintPrompt:
      return "FablewickPrintPrompt";
    case Where::TallybookMenu:
      return "TallybookMenu";
    case Where::TallybookCategory:
      return "TallybookCategory";
    case Where::TallybookDescription:
      return "TallybookDescription";
    case Where::TallybookCustomPage:
      return "TallybookCustomPage";
    case Where::TallybookShipTo:
      return "TallybookShipTo";
    case Where::TallybookDestination:
      return "TallybookDestination";
  }
  return "Unknown";
}

std::ostream& operator<<(std::ostream& out, Where where) { return out << nameOf(where); }

bool isTallybook(Where where) { return where >= Where::TallybookMenu; }

std::unique_ptr<PtyProgram> startAt(Where where, const ScratchFolder& folder, Launch how) {
  return isTallybook(where) ? tallybookAt(where, folder, how) : fablewickAt(where, folder, how);
}

}  // namespace e2e
