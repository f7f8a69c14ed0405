// SPDX-License-Identifier: MIT
// The indices of the 16-colour text palette that the screens use, named.
#pragma once

namespace console::palette {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightRed = 12;
inline constexpr int kBrightWhite = 15;
}  // namespace console::palette
