// SPDX-License-Identifier: MIT
// Helper programs (lp, lpstat) run so that none can hang or flood the
// program: each in a process group of its own, with a time limit and a cap
// on the output kept, and killed with its whole group on every way out.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace console {

// What may end the wait on a helper early: the user cancelling, or the
// program being asked to end.
class HelperWatch {
 public:
  virtual ~HelperWatch() = default;
  // Descriptors to wait on beside the helper's own; when one is readable,
  // cancelRequested() is asked.
  virtual std::vector<int> descriptors() const = 0;
  // How soon cancelRequested() must be asked again even when nothing
  // comes (a lone ESC is only told from a sequence after a wait).
  virtual std::optional<std::chrono::milliseconds> askAgainWithin() const = 0;
  // Takes what came: true when the user cancelled. May throw (InputClosed
  // when the program must end); the helper is killed all the same.
  virtual bool cancelRequested() = 0;
};

struct HelperRun {
  // The program, found on PATH and run without a shell, and its arguments.
  std::vector<std::string> arguments;
  std::chrono::milliseconds timeLimit{0};
  // Keep what it writes on standard output, up to `outputCap` bytes;
  // otherwise its output goes to /dev/null.
  bool captureOutput = false;
  std::size_t outputCap = 0;
  HelperWatch* watch = nullptr;  // may be null
};

struct HelperResult {
  enum class End {
    Exited,         // ran to its end; `status` is its exit status
    NotStarted,     // no such program, or it could not be started
    Killed,         // ended by a signal it did not expect
    TimedOut,       // still running at the time limit
    Cancelled,      // the watch asked to stop
    TooMuchOutput,  // wrote more than the cap
  };
  End end = End::NotStarted;
  int status = -1;
  std::string output;
};

// Runs the helper with standard input from /dev/null, standard error to
// /dev/null and LC_ALL=C, so it answers in words the program can read.
// Whatever way this returns or throws, the helper and anything it started
// in its group have been killed and reaped.
HelperResult runHelper(const HelperRun& run);

// A time limit from the environment: whole seconds from 1 to 3600, or
// `usual` when `value` is unset or anything else.
std::chrono::milliseconds timeLimitSetting(const char* value, std::chrono::milliseconds usual);

}  // namespace console
