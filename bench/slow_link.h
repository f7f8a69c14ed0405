// SPDX-License-Identifier: MIT
// Figures for terminals beyond the local fast one: keys typed ahead over a
// slow serial link, and ESC where the terminal speaks the kitty keyboard
// protocol.
#pragma once

#include <string>

namespace bench {

struct TypeAhead {
  int keys = 0;             // page turns sent in one write
  std::size_t bytes = 0;    // what the program wrote for them
  double drainSeconds = 0;  // from the write to the last byte, at the link's speed
  bool complete = false;
};

// fablewick on a story page, `turns` page turns sent at once, its output
// taken at `bytesPerSecond`.
TypeAhead measureTypeAhead(const std::string& folder, int turns, std::size_t bytesPerSecond);

// Median milliseconds from ESC, sent as the kitty protocol's CSI 27 u, to
// the story menu's complete frame, over `runs` runs; the lone-ESC wait is
// set to 10 s, so any wait for it would show.
double measureKittyEscape(const std::string& folder, int runs);

}  // namespace bench
