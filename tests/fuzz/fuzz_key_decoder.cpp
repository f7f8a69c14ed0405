// SPDX-License-Identifier: MIT
// The key decoder fed bytes split at random points, with random pauses
// between the pieces. Every key it gives must be one the PC keyboard could
// give; bytes may be held only while they can still become a sequence, for
// no longer than the escape timeout, and never more than a bounded number;
// and splitting the bytes within the timeout must not change the keys.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/cp437.h"
#include "console/input_event.h"
#include "console/key_decoder.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using console::InputEvent;
using console::KeyCode;
using console::KeyDecoder;
using Clock = KeyDecoder::Clock;
using std::chrono::milliseconds;
constexpr milliseconds kTimeout = KeyDecoder::kEscapeTimeout;

// What the decoder may report: a mouse event on a cell (rows and columns
// from 1), a character other than NUL and DEL, or an extended key whose
// scan code the decoder's own tables hold.
bool isValidInput(const InputEvent& input) {
  if (const auto* mouse = std::get_if<console::MouseEvent>(&input)) {
    return mouse->row >= 1 && mouse->column >= 1;
  }
  const KeyCode& key = std::get<KeyCode>(input);
  if (key.size() == 1) {
    // NUL arrives as Ctrl-@ (extended) and DEL as Backspace.
    const auto code = static_cast<unsigned char>(key[0]);
    return code != 0 && code != 0x7F;
  }
  return key.size() == 2 && key[0] == '\0' &&
         console::decoderCanProduce(static_cast<unsigned char>(key[1]));
}

// Pauses that matter: none, well within the timeout, just under it, exactly
// it, past it, and a long silence.
milliseconds pause(std::uint8_t choice) {
  static constexpr milliseconds kPauses[] = {milliseconds(0),
                                             milliseconds(1),
                                             kTimeout - milliseconds(1),
                                             kTimeout,
                                             kTimeout + milliseconds(7),
                                             milliseconds(1000)};
  return kPauses[choice % (sizeof kPauses / sizeof kPauses[0])];
}

struct Piece {
  Clock::time_point at;
  std::string bytes;
};

// Whether a burst holds a sequence long enough for the decoder to give up
// holding it (ESC, "[" or "O", then 62 parameter or intermediate bytes). Such
// a sequence is dropped when it comes in pieces but read in full when it
// comes in one read, so splitting may change its keys; no terminal sends
// one, and the decoder gives them up by design.
bool holdsOverlongSequence(const std::string& bytes) {
  constexpr std::size_t kGivenUpAfter = 62;
  std::size_t run = 0;
  bool inSequence = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (inSequence && byte >= 0x20 && byte <= 0x3F) {
      if (++run >= kGivenUpAfter) return true;
      continue;
    }
    const char next = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
    inSequence = byte == 0x1B && (next == '[' || next == 'O');
    if (inSequence) ++i;
    run = 0;
  }
  return false;
}

// The keys when every burst (the pieces that come within the timeout of
// the one before) arrives in one read, each burst followed by silence; none
// when a burst holds an overlong sequence.
std::optional<std::vector<InputEvent>> keysOfBursts(const std::vector<Piece>& pieces) {
  KeyDecoder decoder;
  std::vector<InputEvent> keys;
  std::string burst;
  Clock::time_point lastByte{};
  bool overlong = false;
  auto settle = [&](Clock::time_point at) {
    if (burst.empty()) return;
    overlong = overlong || holdsOverlongSequence(burst);
    decoder.feed(burst, lastByte);
    burst.clear();
    while (auto key = decoder.next(at)) keys.push_back(*key);
  };
  for (const Piece& piece : pieces) {
    if (piece.at - lastByte >= kTimeout) settle(lastByte + kTimeout);
    if (!piece.bytes.empty()) {
      burst += piece.bytes;
      lastByte = piece.at;
    }
  }
  settle(lastByte + kTimeout);
  if (overlong) return std::nullopt;
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input = fuzz::start(data, size);

  std::vector<Piece> pieces;
  std::size_t largestPiece = 0;
  Clock::time_point now{};
  while (!input.empty()) {
    const std::uint8_t control = input.byte();
    now += pause(static_cast<std::uint8_t>(control >> 4));
    // Mostly short pieces, as reads from a terminal come; now and then a
    // long one.
    const std::size_t length = (control & 0x0F) == 0x0F ? input.inRange(0, 300) : control & 0x0F;
    pieces.push_back({now, input.bytes(length)});
    largestPiece = std::max(largestPiece, pieces.back().bytes.size());
  }

  std::vector<InputEvent> keys;
  keys.reserve(size + 1);  // so that collecting keys allocates nothing below
  const std::size_t allocatedBefore = __sanitizer_get_current_allocated_bytes();
  KeyDecoder decoder;
  std::optional<Clock::time_point> lastByte;
  for (const Piece& piece : pieces) {
    decoder.feed(piece.bytes, piece.at);
    if (!piece.bytes.empty()) lastByte = piece.at;
    while (auto key = decoder.next(piece.at)) {
      fuzz::require(isValidInput(*key),
                    "every key is one byte, or NUL and a known scan code; a click is on a cell");
      fuzz::require(keys.size() < keys.capacity(), "no more keys than bytes");
      keys.push_back(*key);
    }
    if (const auto deadline = decoder.deadline()) {
      fuzz::require(lastByte && *deadline <= *lastByte + kTimeout,
                    "held bytes wait no longer than the timeout after the last byte");
    }
    // What the decoder keeps once its keys are taken: the held bytes (a
    // sequence is given up past 64) in a buffer grown to take the largest
    // read with them, and the bookkeeping of its key queue. Well below the
    // input when that comes in many small reads, which is where holding
    // every byte would show.
    const std::size_t held = __sanitizer_get_current_allocated_bytes() - allocatedBefore;
    fuzz::require(held <= 2 * largestPiece + 2048, "the decoder holds a bounded number of bytes");
  }
  const Clock::time_point silence = (lastByte ? *lastByte : now) + kTimeout;
  while (auto key = decoder.next(silence)) {
    fuzz::require(isValidInput(*key),
                  "every key is one byte, or NUL and a known scan code; a click is on a cell");
    keys.push_back(*key);
  }
  fuzz::require(!decoder.deadline(), "after the timeout nothing is held");

  // The same bytes read as a single-byte locale's (Latin-1): keys stay
  // valid, and nothing is held once the input is quiet.
  std::array<std::uint8_t, 128> latin1{};
  for (int byte = 0xA0; byte < 0x100; ++byte) {
    if (auto code = console::unicodeToCp437(static_cast<char32_t>(byte)); code && *code >= 0x80) {
      latin1[static_cast<std::size_t>(byte - 0x80)] = *code;
    }
  }
  KeyDecoder singleByte;
  singleByte.setSingleByteInput(latin1);
  for (const Piece& piece : pieces) {
    singleByte.feed(piece.bytes, piece.at);
    while (auto key = singleByte.next(piece.at)) {
      fuzz::require(isValidInput(*key), "in a single-byte set too, every key is a PC key");
    }
  }
  while (auto key = singleByte.next(silence)) {
    fuzz::require(isValidInput(*key), "in a single-byte set too, every key is a PC key");
  }
  fuzz::require(!singleByte.deadline(),
                "in a single-byte set too, nothing is held after the timeout");

  const auto keysInOneRead = keysOfBursts(pieces);
  fuzz::require(!keysInOneRead || keys == *keysInOneRead,
                "bytes split within the timeout give the same keys as one read");
  return 0;
}
