// SPDX-License-Identifier: MIT
#include "web/chunk_decoder.h"

#include <chrono>
#include <optional>

namespace web {

std::vector<console::KeyCode> ChunkDecoder::decode(std::string_view chunk) {
  using console::KeyDecoder;
  std::vector<console::KeyCode> keys;
  decoder_.feed(chunk, now_);
  // Past the timeout: what the chunk left incomplete is settled now.
  now_ += KeyDecoder::kEscapeTimeout + std::chrono::milliseconds(1);
  while (std::optional<console::KeyCode> key = decoder_.next(now_)) keys.push_back(std::move(*key));
  return keys;
}

}  // namespace web
