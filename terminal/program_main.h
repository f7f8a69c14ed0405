// SPDX-License-Identifier: MIT
// The frame around a whole program run: the command line read, the real
// terminal set up and torn down, and the failure report when the program
// ends on a failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/program_run.h"
#include "terminal/terminal_abilities.h"

namespace console {

class Console;

// The terminal's further exit statuses (console/program_run.h has the rest).
namespace exit_status {
inline constexpr int kUsage = 2;  // an argument not understood
// No terminal, or one that cannot place the cursor (said in one line on
// standard error, before anything reaches the terminal).
inline constexpr int kUnusableTerminal = 2;
}  // namespace exit_status

// Why the program cannot run here, on a terminal with those abilities, in
// one line, or "" when it can.
std::string whyNotRunnable(const std::string& programName, const TerminalAbilities& abilities);

// The arguments after the program's name.
std::vector<std::string_view> argumentsOf(int argc, char** argv);

// Reads the command line, then runs `program` on the real terminal. Returns
// the exit status: 0 for a normal end (or a closed terminal), or after
// --help or --version; 2 for an argument not understood or a terminal the
// program cannot use; 128 plus the
// signal's number when a signal ended it; 1 after a failure report.
int runProgram(const std::vector<std::string_view>& arguments, const ProgramAbout& about,
               void (*program)(Console&));

// The failure report as the user reads it once the terminal is restored: a
// line end, the message and where it happened, a line end.
std::string failureReport(const std::string& programName, const std::string& message);

}  // namespace console
