// SPDX-License-Identifier: MIT
// Deterministic floods of keyboard junk: printable and control bytes, stray
// UTF-8, escape sequences real and made up, key sequences, mouse reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// `items` pieces of junk from `seed`, packed into chunks of at most
// `chunkBytes` (a piece is never split, and no chunk ends in a lone ESC).
//
// Left out on purpose: the three bytes the line discipline turns into
// signals (Ctrl-C, Ctrl-\, Ctrl-Z), which other scenarios cover, and the
// ESC key itself (ESC on its own, or ESC ESC), which ends the programs from
// their first screens and would cut the flood short.
std::vector<std::string> keyFlood(std::uint32_t seed, std::size_t items, std::size_t chunkBytes);

}  // namespace e2e
