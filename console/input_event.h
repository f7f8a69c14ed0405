// SPDX-License-Identifier: MIT
// What a back end reads from the user: a key, or what the mouse did on a
// cell. The console turns mouse events into the keys of the places clicked;
// screens only ever see keys.
#pragma once

#include <variant>

#include "console/key_code.h"

namespace console {

struct MouseEvent {
  enum class Kind { kPress, kRelease, kWheelUp, kWheelDown };
  Kind kind;
  int row;     // from 1, on the 80x25 screen
  int column;  // from 1
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// A key is never empty here: no input at all is no event.
using InputEvent = std::variant<KeyCode, MouseEvent>;

}  // namespace console
