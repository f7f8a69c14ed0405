// SPDX-License-Identifier: MIT
// Keys from a browser's terminal widget: the bytes of one input event in,
// PC key codes out, through the same decoder the terminal uses.
#pragma once

#include <string_view>
#include <vector>

#include "console/key_code.h"
#include "console/key_decoder.h"

namespace web {

// A browser hands over each key event (or paste, or mouse report) whole, so
// nothing is ever left waiting for the rest of a sequence: whatever a chunk
// leaves incomplete is settled at once, and a lone ESC is the ESC key
// without the terminal's timeout. The decoder runs on a clock of its own
// that jumps past the timeout after each chunk, so no real time is needed
// and nothing waits.
class ChunkDecoder {
 public:
  // The keys of one chunk, in order.
  std::vector<console::KeyCode> decode(std::string_view chunk);

 private:
  console::KeyDecoder decoder_;
  console::KeyDecoder::Clock::time_point now_{};
};

}  // namespace web
