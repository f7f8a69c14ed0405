// SPDX-License-Identifier: MIT
// Named screens of both programs, and how to get a fresh program there.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "pty_program.h"

namespace e2e {

class ScratchFolder;

enum class Where {
  FablewickTitle,
  FablewickName,    // the first-name question
  FablewickPicker,  // the colour picker
  FablewickMenu,
  FablewickPage,         // page 2 of 3 of the Candy factory story
  FablewickPrintPrompt,  // from that page
  TallybookMenu,
  TallybookCategory,     // Teachers, 3 copies of the first product ordered
  TallybookDescription,  // of that product
  TallybookCustomPage,
  TallybookShipTo,       // the first ship-to line, one product ordered
  TallybookDestination,  // "Print order form or Save to disk."
};

std::string nameOf(Where where);
// For test names and messages.
std::ostream& operator<<(std::ostream& out, Where where);
bool isTallybook(Where where);

// Starts the right program in `folder` and walks it to `where`. The binary
// of `how` is filled in; tallybook gets the description file.
std::unique_ptr<PtyProgram> startAt(Where where, const ScratchFolder& folder, Launch how = {});

}  // namespace e2e
