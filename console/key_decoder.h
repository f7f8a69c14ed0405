// SPDX-License-Identifier: MIT
// Turns the bytes a terminal sends into the key codes of the PC keyboard.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/input_event.h"
#include "console/key_code.h"

namespace console {

// Whether some sequence decodes to the extended key with this scan code:
// the codes the decoder's tables hold, and nothing else. For checks that no
// input makes up a key.
bool decoderCanProduce(int scanCode);

// Pure: bytes and the time they arrived go in, PC key codes and mouse
// events (SGR reports) come out; no I/O. Knows the sequences of xterm
// (normal and application cursor mode), VTE, konsole, the Linux console,
// rxvt, tmux and screen, and the kitty keyboard protocol's reports. A lone
// ESC is told from the start of a sequence by a short timeout; a sequence
// split across reads still decodes; an unknown sequence is swallowed whole,
// and so is any control string (OSC, DCS, APC, PM, SOS: a terminal's
// replies); 8-bit C1 controls act as their ESC forms; typed UTF-8
// characters become their CP437 code, or are dropped when CP437 has none.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // How long an ESC may wait for the rest of a sequence, unless told
  // otherwise (ESCDELAY).
  static constexpr std::chrono::milliseconds kEscapeTimeout{25};

  void setEscapeTimeout(std::chrono::milliseconds timeout) { escapeTimeout_ = timeout; }
  std::chrono::milliseconds escapeTimeout() const { return escapeTimeout_; }

  // Adds bytes that were read at time `now`. Held bytes whose timeout ran
  // out before `now` are settled first, unless the caller knows the new
  // bytes came in time and were only read late (`lateRead`): then they may
  // still complete the held sequence.
  void feed(std::string_view bytes, Clock::time_point now, bool lateRead = false);

  // The next decoded key or mouse event, if one is complete at time `now`.
  // An incomplete sequence older than the timeout is resolved first (a lone
  // ESC becomes the ESC key, a lone ESC O the Alt+O chord; anything else
  // incomplete is dropped).
  std::optional<InputEvent> next(Clock::time_point now);

  // While bytes are held that may still become a sequence: the time at which
  // they will be resolved without further input.
  std::optional<Clock::time_point> deadline() const;

  // Typed characters come in UTF-8 unless this is called: then in a
  // single-byte set whose bytes 0x80-0xFF are the CP437 codes in
  // `upperHalf` (0 for a byte that is no character CP437 has).
  void setSingleByteInput(const std::array<std::uint8_t, 128>& upperHalf);

  // Whether the terminal has answered, since last asked, that it speaks the
  // kitty keyboard protocol.
  bool takeKeyboardProtocolReply();

 private:
  enum class Swallow {
    kNothing,
    kControlSequence,  // one too long to hold: up to its final byte
    kString,           // a control string: up to its terminator
  };
  std::string pending_;
  Clock::time_point pendingSince_{};
  std::deque<InputEvent> ready_;
  // What is being dropped as it comes.
  Swallow swallowing_ = Swallow::kNothing;
  bool eightBitString_ = false;  // begun by an 8-bit introducer: 0x9C ends it
  bool utf8Input_ = true;
  std::array<std::uint8_t, 128> upperHalf_{};
  bool keyboardReply_ = false;
  std::chrono::milliseconds escapeTimeout_ = kEscapeTimeout;
  void decode(bool timedOut);
  bool holding() const { return !pending_.empty() || swallowing_ != Swallow::kNothing; }
  bool overdue(Clock::time_point now) const;
};

}  // namespace console
