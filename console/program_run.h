// SPDX-License-Identifier: MIT
// Running a program and telling how it ended, the same on every back end:
// the terminal's main and the browser's each make their back end inside
// runCaught() and turn what it returns into their report and status.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace console {

namespace exit_status {
inline constexpr int kNormal = 0;
inline constexpr int kFailure = 1;  // after a failure report
}  // namespace exit_status

// How a run ended.
struct RunEnd {
  // The message of the failure that ended it, if one did.
  std::optional<std::string> failure;
};

// Runs `run` (which makes the back end and runs the program on it). A
// failure ends it with its message; the input closing (a signal, a hang-up,
// a page that stops giving keys) is a quiet end. Anything else is no part
// of the programs' own ways of ending and goes on up.
RunEnd runCaught(const std::function<void()>& run);

// The failure as one line: its message and where it happened.
std::string failureLine(std::string_view programName, std::string_view message);

// The exit status: 1 after a failure, 128 plus the signal's number when
// one ended the run (as shells expect), else 0.
int exitStatusOf(const RunEnd& end, int endingSignal);

}  // namespace console
