// SPDX-License-Identifier: MIT
// Ends the user did not choose: the terminal closing, or the system telling
// the program to terminate. The exit status says which whatever the program
// noticed first, an order in progress is kept in a recovery file beside
// order.txt, and Ctrl-Z where nothing could resume the program is a key
// that changes nothing.
#include <gtest/gtest.h>
#include <termios.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "keys.h"
#include "order_form_text.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "screen_reach.h"
#include "tallybook_steps.h"
#include "today.h"

namespace e2e {
namespace {

enum class Ending { HangUpSignal, Terminate, TerminalCloses };

struct EndingCase {
  std::string name;
  Ending ending;
  int exitCode;
  bool withOrder;
  bool earlierRecovery;  // an order-recovered.txt from before is there
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

const std::vector<EndingCase> kEndings = {
    {"HangUpWithAnOrder", Ending::HangUpSignal, 128 + SIGHUP, true, false},
    {"TerminateWithAnOrder", Ending::Terminate, 128 + SIGTERM, true, false},
    {"TerminalClosesWithAnOrderAndAnEarlierRecovery", Ending::TerminalCloses, 128 + SIGHUP, true,
     true},
    {"TerminateWithoutAnOrder", Ending::Terminate, 128 + SIGTERM, false, false},
    {"TerminalClosesWithoutAnOrder", Ending::TerminalCloses, 128 + SIGHUP, false, false},
};

class EndNotChosen : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndNotChosen, SaysWhyInTheExitStatusAndKeepsTheOrder) {
  const EndingCase& scenario = GetParam();
  ScratchFolder folder;
  writeFile(folder.work() / "order.txt", "an earlier form");
  if (scenario.earlierRecovery) {
    writeFile(folder.work() / "order-recovered.txt", "an earlier recovery");
  }
  auto program = startAt(Where::TallybookMenu, folder);
  std::string title;
  if (scenario.withOrder) {
    tallybook::openCategory(*program, '3');
    title = trimRight(program->screen().text(6, 22, 33));
    tallybook::typeQuantity(*program, "5", 50.0f);
  }
  switch (scenario.ending) {
    case Ending::HangUpSignal:
      program->sendSignal(SIGHUP);
      break;
    case Ending::Terminate:
      program->sendSignal(SIGTERM);
      break;
    case Ending::TerminalCloses:
      program->closeMaster();
      break;
  }
  const std::optional<ExitStatus> status = program->waitForExit(Millis(2000));
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_TRUE(status->exited && status->code == scenario.exitCode) << describe(status);

  std::vector<std::string> expected = {"catdb.dat", "order.txt"};
  if (scenario.earlierRecovery) expected.emplace_back("order-recovered.txt");
  const std::string recovery =
      scenario.earlierRecovery ? "order-recovered-2.txt" : "order-recovered.txt";
  if (scenario.withOrder) expected.push_back(recovery);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.workFiles(), expected);
  EXPECT_EQ(readFile(folder.work() / "order.txt"), "an earlier form");
  if (scenario.earlierRecovery) {
    EXPECT_EQ(readFile(folder.work() / "order-recovered.txt"), "an earlier recovery");
  }
  if (!scenario.withOrder) return;
  const Order order{"", "", "", {{title, 10.0f, 5}}, 0.0f};
  EXPECT_TRUE(isOrderForm(readFile(folder.work() / recovery), order, todayAsShown()));
  // Told on standard error, on the terminal given back, where it still is.
  if (scenario.ending == Ending::Terminate) {
    const std::string& out = program->output();
    const std::size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(left, std::string::npos);
    EXPECT_NE(out.find(recovery, left), std::string::npos) << "not told where the order went";
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, EndNotChosen, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<EndingCase>& param) {
                           return param.param.name;
                         });

// A program that leads its own session (a terminal window started it, or
// setsid) could never be resumed after a stop: Ctrl-Z leaves the terminal
// as it is, and Ctrl-C typed straight after it stays a key rather than
// becoming the signal that would end the program.
TEST(CtrlZWithoutJobControl, IsAKeyThatChangesNothing) {
  ScratchFolder folder;
  Launch how;
  how.sessionLeader = true;
  auto program = startAt(Where::FablewickName, folder, how);
  program->press("Ma");
  const std::size_t shown = program->output().size();
  program->press(std::string(key::kCtrlZ) + std::string(key::kCtrlC) + "r" +
                 std::string(key::kCtrlZ) + std::string(key::kCtrlC) + "y");
  EXPECT_FALSE(program->hasEnded()) << describe(program->exitStatus());
  EXPECT_NE(program->processState(), 'T');
  EXPECT_EQ(program->output().find("\x1b[?1049l", shown), std::string::npos)
      << "the full screen was left";
  EXPECT_EQ(program->modes().c_lflag & ICANON, 0u) << "raw mode was left";
  EXPECT_NE(program->screen().dump().find("Mary"), std::string::npos) << program->screen().dump();
}

}  // namespace
}  // namespace e2e
