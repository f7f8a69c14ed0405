// SPDX-License-Identifier: MIT
// The PC's codes for keys pressed with Shift, Ctrl or Alt: one table for
// every way keys arrive (a terminal's sequences, a browser's key events),
// so a chord means the same key wherever it is typed.
#pragma once

#include <optional>

#include "console/key_code.h"

namespace console {

// The chord a key was pressed with, as the PC tells them apart: Alt before
// Ctrl before Shift, one at a time.
enum class Chord { kPlain, kShift, kCtrl, kAlt };

// A function, cursor or editing key (given by its plain scan code) pressed
// with `chord`: the PC's code for it, or nothing where the PC has none.
// Shift with a cursor or editing key gives the plain key, as on the PC.
std::optional<KeyCode> chordedExtendedKey(int plainScanCode, Chord chord);

// A key that types a character, given by the ASCII code it types without
// Shift (27 ESC, 13 Enter, 9 Tab, 127 Backspace, 'a', '1', '['...), pressed
// with `chord`: the PC's code, or nothing where it has none.
std::optional<KeyCode> chordedTypingKey(int code, Chord chord);

// The PC's scan code for Alt with the key that types `byte` (a letter,
// digit or punctuation key, Backspace, Tab, Enter), if it has one.
std::optional<int> altScanCode(unsigned byte);

}  // namespace console
