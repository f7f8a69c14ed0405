// SPDX-License-Identifier: MIT
// Print helpers that misbehave: an lpstat or lp that never answers, one that
// floods, one that leaves a child holding its output. The program never
// waits longer than the helper's time limit, ESC gives up the wait, an
// ending signal or a closed terminal ends it at once; the helper and its
// children are gone afterwards and no temporary printout is left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ending_expectations.h"
#include "fablewick_steps.h"
#include "keys.h"
#include "process_info.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "screen_reach.h"
#include "step_failure.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// How the user (or the system) meets the helper's wait.
enum class Meet { Wait, Escape, Terminate, CloseTerminal, Crash };

struct HelperFault {
  std::string name;
  std::string lpstat;  // script bodies; each writes the pids to watch to $PIDS
  std::string lp;
  Meet meet;
  std::string_view message;  // shown under the print prompt ("" when the program ends)
  std::set<int> exitCodes;   // when it ends
};

void PrintTo(const HelperFault& c, std::ostream* out) { *out << c.name; }

constexpr std::string_view kAnswer = "echo 'system default destination: Fake'\n";
constexpr std::string_view kHang = "echo $$ >> \"$PIDS\"\nexec sleep 600\n";

std::vector<pid_t> pidsIn(const fs::path& file) {
  std::vector<pid_t> pids;
  std::istringstream in(readFile(file));
  pid_t pid = 0;
  while (in >> pid) pids.push_back(pid);
  return pids;
}

// Gone, or a zombie nobody has reaped yet (a container's first process may
// not reap orphans): either way no longer running.
bool running(pid_t pid) {
  const char state = processState(pid);
  return state != '\0' && state != 'Z' && state != 'X';
}

const std::vector<HelperFault> kFaults = {
    {"LpstatNeverAnswers", std::string(kHang), "", Meet::Wait, "Device timeout", {}},
    {"LpNeverAnswers", std::string(kAnswer), std::string(kHang), Meet::Wait, "Device timeout", {}},
    {"EscGivesUpTheWait",
     std::string(kAnswer),
     std::string(kHang),
     Meet::Escape,
     "Device timeout",
     {}},
    {"TerminateWhileLpWaits",
     std::string(kAnswer),
     std::string(kHang),
     Meet::Terminate,
     "",
     {128 + SIGTERM}},
    {"TerminalClosesWhileLpWaits",
     std::string(kAnswer),
     std::string(kHang),
     Meet::CloseTerminal,
     "",
     {128 + SIGHUP}},
    // A way out that does not unwind: the crash handler still ends the
    // helper and removes its file.
    {"CrashWhileLpWaits", std::string(kAnswer), std::string(kHang), Meet::Crash, "", {}},
    {"LpstatFloods",
     std::string(kAnswer) + "echo $$ >> \"$PIDS\"\nexec yes\n",
     "",
     Meet::Wait,
     "Device fault",
     {}},
    // lp is reached at once although the child still holds lpstat's output.
    {"LpstatLeavesAChildHoldingItsOutput",
     std::string(kAnswer) + "sleep 600 &\necho $! >> \"$PIDS\"\nexit 0\n",
     "echo $$ >> \"$PIDS\"\nexit 1\n",
     Meet::Wait,
     "Device fault",
     {}},
};

// Until a row below the print prompt shows `text`.
bool showsBelowThePrompt(PtyProgram& program, std::string_view text, Millis timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (int row = 13; row <= 24; ++row) {
      if (program.screen().row(row).find(text) != std::string::npos) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    program.pump(Millis(50));
  }
}

class MisbehavingPrintHelper : public ::testing::TestWithParam<HelperFault> {};

TEST_P(MisbehavingPrintHelper, NeverHoldsTheProgramAndLeavesNothingBehind) {
  const HelperFault& scenario = GetParam();
  ScratchFolder folder;
  const fs::path pids = folder.tmp().parent_path() / "helper-pids";
  folder.addCommand("lpstat", scenario.lpstat.empty() ? "exit 0\n" : scenario.lpstat);
  if (!scenario.lp.empty()) folder.addCommand("lp", scenario.lp);
  Launch how;
  // Limits of a second, so that the test waits seconds rather than half a
  // minute; ESC and the signals must not need them at all.
  const bool limitsMatter = scenario.meet == Meet::Wait;
  const std::string limit = limitsMatter ? "1" : "60";
  how.environment = {"LP_TIMEOUT=" + limit, "LPSTAT_TIMEOUT=" + limit, "PIDS=" + pids.string()};
  auto program = startAt(Where::FablewickPrintPrompt, folder, how);
  program->press(key::kEnter);

  // The helper is running before the user or the system meets it.
  const auto started = std::chrono::steady_clock::now();
  while (pidsIn(pids).empty() && std::chrono::steady_clock::now() - started < kPatience) {
    program->pump(Millis(20));
  }
  ASSERT_FALSE(pidsIn(pids).empty()) << "the helper never started";
  switch (scenario.meet) {
    case Meet::Wait:
      break;
    case Meet::Escape:
      program->send("\x1b");
      break;
    case Meet::Terminate:
      program->sendSignal(SIGTERM);
      break;
    case Meet::CloseTerminal:
      program->closeMaster();
      break;
    case Meet::Crash:
      program->sendSignal(SIGSEGV);
      break;
  }
  if (scenario.message.empty()) {
    const std::optional<ExitStatus> status = program->waitForExit(Millis(2000));
    ASSERT_TRUE(status.has_value()) << "still running";
    if (scenario.meet == Meet::Crash) {
      EXPECT_FALSE(status->exited && status->code == 0) << describe(status);
    } else {
      EXPECT_TRUE(status->exited && scenario.exitCodes.count(status->code) == 1)
          << describe(status);
    }
  } else {
    // ESC needs no time limit: the limit here is a minute.
    EXPECT_TRUE(showsBelowThePrompt(*program, scenario.message, Millis(4000)))
        << program->screen().dump();
    EXPECT_TRUE(textAt(program->screen(), 12, 1, fablewick::kPrintPrompt));
    EXPECT_FALSE(program->hasEnded()) << describe(program->exitStatus());
  }
  for (pid_t pid : pidsIn(pids)) EXPECT_FALSE(running(pid)) << "helper " << pid << " still runs";
  EXPECT_TRUE(fs::is_empty(folder.tmp())) << "a temporary printout was left";
  EXPECT_FALSE(fs::exists(folder.work() / "lpt1.txt"));
}

INSTANTIATE_TEST_SUITE_P(Helpers, MisbehavingPrintHelper, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<HelperFault>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace e2e
