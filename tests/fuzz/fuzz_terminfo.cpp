// SPDX-License-Identifier: MIT
// The compiled terminfo reader fed any bytes, as a damaged or hostile entry
// under TERMINFO would give it. It must never read outside the bytes (the
// sanitizers watch), must answer a colour count of 0 or more, and must not
// depend on anything past the entry's own sections: bytes appended to an
// entry it reads (an extended section, say) change nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "terminal/terminal_abilities.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input = fuzz::start(data, size);
  const std::size_t split = input.inRange(0, 0xFFFF);
  const std::string all = input.rest();
  const std::string entry = all.substr(0, split < all.size() ? split : all.size());
  const std::optional<console::TerminalAbilities> read = console::parseTerminfo(entry);
  if (!read) return 0;
  fuzz::require(read->colours >= 0, "a colour count of 0 or more");
  const std::optional<console::TerminalAbilities> longer = console::parseTerminfo(all);
  fuzz::require(longer.has_value() && longer->colours == read->colours &&
                    longer->cursorAddressing == read->cursorAddressing,
                "bytes after the entry change nothing");
  return 0;
}
