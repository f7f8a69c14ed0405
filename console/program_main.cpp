#include "console/program_main.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "console/console.h"
#include "console/data_folder.h"
#include "console/system_backend.h"

namespace console {

std::string failureReport(const std::string& programName, const std::string& message) {
  return "\n" + message + " in " + programName + "\n";
}

int runProgram(const std::string& programName, void (*program)(Console&)) {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    std::fprintf(stderr, "%s runs full screen: start it in a terminal window.\n",
                 programName.c_str());
    return 1;
  }
  std::optional<std::string> failure;
  int endingSignal = 0;
  try {
    // The backend restores the terminal when it goes out of scope, before
    // any report is written.
    SystemBackend backend(STDIN_FILENO, STDOUT_FILENO, installedDataFolder(programName));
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
