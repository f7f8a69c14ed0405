// SPDX-License-Identifier: MIT
// Reading the number a text spells from its start.
#pragma once

#include <string_view>

namespace console {

// Decimal numbers skip blanks, tabs, CR and LF anywhere, take one sign, a
// point, and an exponent after E or D; "&H" reads hexadecimal and "&O" or
// "&" octal as a signed 16-bit whole number. Reading stops at the first
// character that cannot continue the number; no number reads as 0. The
// value is formed in double precision, then stored in single precision
// (held at the largest single of its sign beyond the single range).
float textToNumber(std::string_view text);

}  // namespace console
