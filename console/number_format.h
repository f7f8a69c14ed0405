// SPDX-License-Identifier: MIT
// Number templates: "$##,###.##" and friends.
#pragma once

#include <string>
#include <string_view>

namespace console {

// Writes a single-precision value through a number template: "#" digit
// positions, "." the decimal point, "," among the integer "#"s asks for
// thousands separators (and counts as one position); every other character
// is copied unchanged. Rounds half away from zero on the exact binary value.
// A value too wide for the field is written after a "%" in full, or in
// exponent form when it needs more than four extra positions.
std::string formatNumber(float value, std::string_view numberTemplate);

}  // namespace console
