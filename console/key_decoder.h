// Turns the bytes a terminal sends into the key codes of the PC keyboard.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_code.h"

namespace console {

// Pure: bytes and the time they arrived go in, PC key codes come out; no
// I/O. Knows the sequences of xterm (normal and application cursor mode),
// VTE, konsole, the Linux console, rxvt, tmux and screen. A lone ESC is told
// from the start of a sequence by a short timeout; a sequence split across
// reads still decodes; an unknown sequence is swallowed whole; typed UTF-8
// characters become their CP437 code, or are dropped when CP437 has none.
class KeyDecoder {
 public:
  using Clock = std::chrono::steady_clock;
  // How long an ESC may wait for the rest of a sequence.
  static constexpr std::chrono::milliseconds kEscapeTimeout{25};

  // Adds bytes that were read at time `now`. Held bytes whose timeout ran
  // out before `now` are settled first, unless the caller knows the new
  // bytes came in time and were only read late (`lateRead`): then they may
  // still complete the held sequence.
  void feed(std::string_view bytes, Clock::time_point now, bool lateRead = false);

  // The next decoded key, if one is complete at time `now`. An incomplete
  // sequence older than the timeout is resolved first (a lone ESC becomes the
  // ESC key, a lone ESC O the Alt+O chord; anything else incomplete is
  // dropped).
  std::optional<KeyCode> next(Clock::time_point now);

  // While bytes are held that may still become a sequence: the time at which
  // they will be resolved without further input.
  std::optional<Clock::time_point> deadline() const;

 private:
  std::string pending_;
  Clock::time_point pendingSince_{};
  std::deque<KeyCode> ready_;
  // Set when a sequence grew too long to hold: its remaining bytes are
  // dropped as they come, up to its final byte.
  bool discarding_ = false;
  void decode(bool timedOut);
  bool holding() const { return !pending_.empty() || discarding_; }
  bool overdue(Clock::time_point now) const;
};

}  // namespace console
