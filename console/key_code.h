// SPDX-License-Identifier: MIT
// Key codes as the old PC keyboard poll returns them.
#pragma once

#include <string>
#include <string_view>

namespace console {

// The text one keyboard poll returns: empty when no key is waiting, one
// character for an ordinary key, or NUL followed by the scan code for an
// extended key (function keys, cursor keys).
using KeyCode = std::string;

namespace scan {
inline constexpr int kF1 = 59;
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF5 = 63;
inline constexpr int kF6 = 64;
inline constexpr int kF7 = 65;
inline constexpr int kF8 = 66;
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kShiftTab = 15;
// Ctrl with the cursor block, which the PC reports as keys of their own.
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlPgDn = 118;
inline constexpr int kCtrlHome = 119;
inline constexpr int kCtrlPgUp = 132;
inline constexpr int kCtrlUp = 141;
inline constexpr int kCtrlDown = 145;
}  // namespace scan

namespace ascii {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
}  // namespace ascii

// The two-character code of an extended key.
inline KeyCode extendedKey(int scanCode) { return KeyCode{'\0', static_cast<char>(scanCode)}; }

// The one-character code of an ordinary key.
inline KeyCode ordinaryKey(int code) { return KeyCode(1, static_cast<char>(code)); }

// Code of the key's first character: 0 for an extended key (and for the
// empty text, which no blocking wait returns).
inline int firstCode(std::string_view key) {
  return key.empty() ? 0 : static_cast<unsigned char>(key.front());
}

// Code of the key's last character: the scan code of an extended key.
inline int lastCode(std::string_view key) {
  return key.empty() ? 0 : static_cast<unsigned char>(key.back());
}

inline bool isExtended(std::string_view key, int scanCode) {
  return key.size() == 2 && key[0] == '\0' && lastCode(key) == scanCode;
}

}  // namespace console
