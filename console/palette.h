// SPDX-License-Identifier: MIT
// The 16-colour text palette: the shade of every index, the one table the
// terminal's 256-colour and 24-bit colours, the browser page's style and the
// tests' terminal take their colours from, and the indices the screens use,
// named.
#pragma once

#include <array>

namespace console::palette {

struct Rgb {
  int red;
  int green;
  int blue;
};

// The VGA text palette, by PC colour index. Brown (6) is the odd one out:
// the hardware halves its green, so it is AA5500 rather than a dark yellow.
inline constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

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
