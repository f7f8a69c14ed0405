// SPDX-License-Identifier: MIT
// The key scripts the harness plays, and the screens they lead to.
#pragma once

#include <string>
#include <vector>

#include "console/key_code.h"
#include "console/screen.h"

namespace console {
class Console;
}

namespace bench {

// One keystroke: the bytes a terminal sends for it, the key code the
// program reads for it, and the row of the table it is counted under.
struct Step {
  std::string row;    // empty: played, not reported
  std::string bytes;  // as an xterm sends it
  console::KeyCode key;
  bool escape = false;  // a lone ESC, which waits out the sequence timeout
};

struct Script {
  std::string program;   // "fablewick" or "tallybook"
  std::string startRow;  // the row the first screen is reported under
  std::vector<Step> steps;
  void (*run)(console::Console&);
};

Script fablewickScript();
Script tallybookScript();

// The screens the program shows when each key is read: frame 0 before the
// first key, frame k once key k has been handled. Played through the
// scripted back end, with today's date so the screens match a real run.
std::vector<console::Frame> captureFrames(const Script& script);

}  // namespace bench
