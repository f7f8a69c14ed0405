#include "console/program_main.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "console/console.h"
#include "console/system_backend.h"
#include "console/terminal_abilities.h"

namespace console {

std::string failureReport(const std::string& programName, const std::string& message) {
  return "\n" + message + " in " + programName + "\n";
}

std::string whyNotRunnable(const std::string& programName) {
  const bool input = ::isatty(STDIN_FILENO) != 0;
  const bool output = ::isatty(STDOUT_FILENO) != 0;
  if (!input || !output) {
    const char* which = !input && !output ? "its input and output are not a terminal"
                        : !input          ? "its input is not a terminal"
                                          : "its output is not a terminal";
    return programName + " runs full screen, but " + which +
           ": start it in a terminal window, without redirecting it.";
  }
  const char* term = std::getenv("TERM");
  const TerminalAbilities abilities =
      describeTerminal(term == nullptr ? "" : term, terminfoFolders());
  const std::string reason = whyTerminalIsUnusable(term, abilities);
  return reason.empty() ? reason : programName + ": " + reason;
}

int runProgram(const std::string& programName, void (*program)(Console&)) {
  // Said in one line, before anything is sent to the terminal.
  if (const std::string reason = whyNotRunnable(programName); !reason.empty()) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return kUnusableTerminal;
  }
  std::optional<std::string> failure;
  int endingSignal = 0;
  try {
    // The backend restores the terminal when it goes out of scope, before
    // any report is written.
    SystemBackend backend;
    Console console(backend);
    try {
      program(console);
    } catch (const InputClosed&) {
      // The terminal went away or a signal asked us to stop: a quiet end.
      endingSignal = backend.endingSignal();
    }
  } catch (const Failure& error) {
    failure = error.what();
  } catch (const InputClosed&) {
  }
  if (failure) {
    const std::string report = failureReport(programName, *failure);
    std::fputs(report.c_str(), stderr);
    return 1;
  }
  // Ended by a signal: say so in the exit status, as the shell expects.
  return endingSignal != 0 ? 128 + endingSignal : 0;
}

}  // namespace console
