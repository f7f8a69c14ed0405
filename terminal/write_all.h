// SPDX-License-Identifier: MIT
// Writing a whole buffer to a file descriptor: files, printouts and the
// terminal alike.
#pragma once

#include <string_view>

namespace console {

// What came of a write.
struct WriteOutcome {
  bool complete = true;  // every byte was written
  int error = 0;         // errno of the failure, when not
};

// Writes all of `bytes`, through partial writes and interruptions. Where
// the descriptor is non-blocking (someone else made the terminal so) and
// full, waits in poll() until it takes more. Only write() and poll() are
// called, both safe in a signal handler, so the handlers use it too.
WriteOutcome writeAll(int fd, std::string_view bytes) noexcept;

}  // namespace console
