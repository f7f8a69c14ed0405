// SPDX-License-Identifier: MIT
// Checks on the raw bytes a program wrote to its terminal, for what the
// emulator's screen alone cannot show.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace e2e {

// The first byte (or decoded character) in `output` that a program drawing
// through escape sequences and UTF-8 text should never send: a C0 control
// other than ESC (and BEL when `bellAllowed`), DEL, a C1 control, or
// malformed UTF-8. "" when there is none; otherwise where and what.
std::string strayControl(std::string_view output, bool bellAllowed);

// Whether `output` ends by handing the terminal back: the cursor shown and
// the alternate screen left, with nothing drawn after that.
bool endsRestored(std::string_view output);

// How many times `needle` occurs in `haystack`.
std::size_t occurrences(std::string_view haystack, std::string_view needle);

}  // namespace e2e
