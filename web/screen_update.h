// SPDX-License-Identifier: MIT
// What the page needs to bring its screen from one frame to the next: the
// rows that changed, each as the characters it shows and their colours,
// and the cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace web {

// Packed as 16-bit numbers, which the page reads straight from memory:
//   cursor row (1-25), cursor column (1-80), cursor shown (0 or 1),
//   the number of rows that follow, then for each of those rows:
//     its number (1-25),
//     80 characters, each the UTF-16 unit of its CP437 glyph (every glyph
//     is in the Basic Multilingual Plane),
//     80 colours, each foreground + 16 * background.
// All rows when nothing was shown before (`shown` null). Empty when
// nothing changed at all.
std::vector<std::uint16_t> screenUpdate(const console::Frame* shown, const console::Frame& next);

inline constexpr std::size_t kUpdateHeader = 4;
inline constexpr std::size_t kUpdateRowLength = 1 + 2 * console::kColumns;

}  // namespace web
