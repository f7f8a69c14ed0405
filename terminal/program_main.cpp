// SPDX-License-Identifier: MIT
#include "terminal/program_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/console.h"
#include "terminal/data_folder.h"
#include "terminal/system_backend.h"
#include "terminal/terminal_abilities.h"

namespace console {

namespace {

// Writes `text` to `stream` in full. Returns false, having said why on
// standard error, when it could not (a full disk, a closed pipe).
bool writeText(std::FILE* stream, const std::string& text, const std::string& programName) {
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
  if (!written) {
    const int error = errno;
    std::fprintf(stderr, "%s: cannot write: %s\n", programName.c_str(), std::strerror(error));
  }
  return written;
}

// What the command line alone settles: help, the version, or a usage
// error. Nothing when the program is to run.
std::optional<int> answerCommandLine(const CommandLine& line, const ProgramAbout& about) {
  const std::string name(about.name);
  if (!line.error.empty()) {
    const std::string complaint = name + ": " + line.error + "\n" + usageText(about.name);
    writeText(stderr, complaint, name);
    return exit_status::kUsage;
  }
  if (line.options.help) {
    const std::string help = helpText(about, findDataPlace(about.name, about.dataFile));
    return writeText(stdout, help, name) ? exit_status::kNormal : exit_status::kFailure;
  }
  if (line.options.version) {
    return writeText(stdout, versionText(about.name), name) ? exit_status::kNormal
                                                            : exit_status::kFailure;
  }
  return std::nullopt;
}

// What the back end knows of how the run ended, taken as the run ends
// (normally or by an exception), before the back end goes.
class KeptOnTheWayOut {
 public:
  KeptOnTheWayOut(const SystemBackend& backend, int& endingSignal,
                  std::vector<std::string>& exitLines)
      : backend_(backend), endingSignal_(endingSignal), exitLines_(exitLines) {}
  ~KeptOnTheWayOut() {
    endingSignal_ = backend_.endingSignal();
    try {
      exitLines_ = backend_.exitLines();
    } catch (...) {
      // Out of memory on the way out: the lines are only a courtesy.
    }
  }
  KeptOnTheWayOut(const KeptOnTheWayOut&) = delete;
  KeptOnTheWayOut& operator=(const KeptOnTheWayOut&) = delete;

 private:
  const SystemBackend& backend_;
  int& endingSignal_;
  std::vector<std::string>& exitLines_;
};

}  // namespace

std::vector<std::string_view> argumentsOf(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

std::string failureReport(const std::string& programName, const std::string& message) {
  return "\n" + failureLine(programName, message) + "\n";
}

std::string whyNotRunnable(const std::string& programName, const TerminalAbilities& abilities) {
  const bool input = ::isatty(STDIN_FILENO) != 0;
  const bool output = ::isatty(STDOUT_FILENO) != 0;
  if (!input || !output) {
    const char* which = !input && !output ? "its input and output are not a terminal"
                        : !input          ? "its input is not a terminal"
                                          : "its output is not a terminal";
    return programName + " runs full screen, but " + which +
           ": start it in a terminal window, without redirecting it.";
  }
  const std::string reason = whyTerminalIsUnusable(std::getenv("TERM"), abilities);
  return reason.empty() ? reason : programName + ": " + reason;
}

int runProgram(const std::vector<std::string_view>& arguments, const ProgramAbout& about,
               void (*program)(Console&)) {
  const std::string programName(about.name);
  const CommandLine line = parseCommandLine(arguments);
  if (const std::optional<int> answered = answerCommandLine(line, about)) return *answered;
  const std::string dataFolder = installedDataFolder(about.name);
  // Said in one line, before anything is sent to the terminal.
  // The terminfo entry is read once: for this check and for the session.
  const TerminalAbilities abilities = describeTerminalOfEnvironment();
  if (const std::string reason = whyNotRunnable(programName, abilities); !reason.empty()) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return exit_status::kUnusableTerminal;
  }
  int endingSignal = 0;
  std::vector<std::string> exitLines;
  const RunEnd end = runCaught([&] {
    // The back end restores the terminal when it goes, before any report
    // is written; what it knows of the ending is kept first, however the
    // program ended.
    SystemBackend backend(STDIN_FILENO, STDOUT_FILENO, dataFolder,
                          settingsOfEnvironment(abilities, line.options.noMouse));
    const KeptOnTheWayOut kept(backend, endingSignal, exitLines);
    Console console(backend);
    program(console);
  });
  // Where the work went, said once the terminal is the user's again (on a
  // terminal that hung up, nobody may read it; the manual says it too).
  for (const std::string& exitLine : exitLines) {
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), exitLine.c_str());
  }
  if (end.failure) {
    const std::string report = failureReport(programName, *end.failure);
    std::fputs(report.c_str(), stderr);
  }
  return exitStatusOf(end, endingSignal);
}

}  // namespace console
