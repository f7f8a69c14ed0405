// The frame around a whole program run: the real terminal set up and torn
// down, and the failure report when the program ends on a failure.
#pragma once

#include <string>

namespace console {

class Console;

// The exit code when the program cannot run where it was started: no
// terminal, or one that cannot place the cursor.
inline constexpr int kUnusableTerminal = 2;

// Why the program cannot run here, in one line, or "" when it can.
std::string whyNotRunnable(const std::string& programName);

// Runs `program` on the real terminal. Returns the exit code: 0 for a
// normal end (or a closed terminal), 128 plus the signal's number when a
// signal ended it, 1 after a failure report, kUnusableTerminal when it
// could not start (said in one line on standard error).
int runProgram(const std::string& programName, void (*program)(Console&));

// The failure report as the user reads it once the terminal is restored: a
// line end, the message and where it happened, a line end.
std::string failureReport(const std::string& programName, const std::string& message);

}  // namespace console
