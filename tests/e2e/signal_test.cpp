// SPDX-License-Identifier: MIT
// Signals and a vanishing terminal on different screens: the program ends
// promptly, and wherever it can, hands the terminal back as it found it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ending_expectations.h"
#include "keys.h"
#include "scratch_folder.h"
#include "screen_reach.h"

namespace e2e {
namespace {

// Each signal sent with kill(), as another process would send it: Ctrl-C
// and Ctrl-\ are keys to the programs, not signals.
struct SignalCase {
  Where where;
  int signal;
  std::string_view typedFirst;  // something half typed when it comes
};

std::string nameOf(const SignalCase& c) {
  static const std::vector<std::pair<int, std::string>> kNames = {
      {SIGTERM, "Term"}, {SIGHUP, "Hup"}, {SIGINT, "Int"}, {SIGQUIT, "Quit"}};
  std::string name = e2e::nameOf(c.where);
  for (const auto& [number, text] : kNames) {
    if (number == c.signal) name += text;
  }
  return name;
}

void PrintTo(const SignalCase& c, std::ostream* out) { *out << nameOf(c); }

const std::vector<SignalCase> kCases = {
    {Where::FablewickTitle, SIGTERM, ""},
    {Where::FablewickName, SIGINT, "Mar"},
    {Where::FablewickPicker, SIGHUP, ""},
    {Where::FablewickPage, SIGHUP, ""},
    {Where::FablewickPrintPrompt, SIGQUIT, ""},
    {Where::FablewickMenu, SIGQUIT, ""},
    {Where::TallybookMenu, SIGINT, ""},
    {Where::TallybookCategory, SIGTERM, "1"},
    {Where::TallybookDescription, SIGHUP, ""},
    {Where::TallybookCustomPage, SIGINT, ""},
    // The line editor shows the cursor: it must be shown afterwards too,
    // and hidden no more.
    {Where::TallybookShipTo, SIGQUIT, "Ada Penn"},
    {Where::TallybookDestination, SIGTERM, ""},
};

class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, EndsTheProgramWithTheTerminalRestored) {
  const SignalCase& scenario = GetParam();
  ScratchFolder folder;
  auto program = startAt(scenario.where, folder);
  if (!scenario.typedFirst.empty()) program->press(scenario.typedFirst);
  ASSERT_TRUE(program->screen().alternateScreen());

  program->sendSignal(scenario.signal);
  // Ended by a signal it handled: by convention the exit status is 128 + it,
  // so that a script running the program can tell.
  EXPECT_TRUE(endsRestored(*program, Millis(2000), {128 + scenario.signal}));
}

INSTANTIATE_TEST_SUITE_P(OnEveryKindOfScreen, EndingSignal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SignalCase>& param) {
                           return nameOf(param.param);
                         });

class CrashSignal : public ::testing::TestWithParam<int> {};

TEST_P(CrashSignal, StillGivesTheTerminalBackBeforeTheProgramDies) {
  ScratchFolder folder;
  auto program = startAt(Where::TallybookShipTo, folder);
  program->press("Ada");
  program->sendSignal(GetParam());
  const std::optional<ExitStatus> status = program->waitForExit(Millis(3000));
  ASSERT_TRUE(status.has_value()) << "still running";
  // It dies of the signal, or of a sanitizer's report on it: never a clean end.
  EXPECT_FALSE(status->exited && status->code == 0) << describe(status);
  // What the crash report writes afterwards may be anything; the terminal
  // must have been handed back before it.
  const std::string& out = program->output();
  const std::size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos) << "the alternate screen was never left";
  EXPECT_EQ(out.find("\x1b[?1049h", left), std::string::npos);
  EXPECT_FALSE(program->screen().alternateScreen());
  EXPECT_TRUE(program->screen().cursorVisible());
  EXPECT_NE(program->modes().c_lflag & ICANON, 0u) << "still in raw mode";
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashSignal, ::testing::Values(SIGSEGV, SIGABRT, SIGBUS),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

class ClosedTerminal : public ::testing::TestWithParam<Where> {};

TEST_P(ClosedTerminal, EndsTheProgramWithinASecond) {
  ScratchFolder folder;
  auto program = startAt(GetParam(), folder);
  program->closeMaster();
  const std::optional<ExitStatus> status = program->waitForExit(Millis(1000));
  ASSERT_TRUE(status.has_value()) << "still running a second after its terminal closed, state "
                                  << program->processState() << ", CPU "
                                  << program->cpu().time.count() / 1000000 << " ms";
  // Gone, and saying it was a hang-up, whatever it noticed first: the end
  // of its input or the signal.
  EXPECT_TRUE(status->exited && status->code == 128 + SIGHUP) << describe(status);
  EXPECT_EQ(program->processState(), '\0');
}

INSTANTIATE_TEST_SUITE_P(OnSomeScreens, ClosedTerminal,
                         ::testing::Values(Where::FablewickName, Where::FablewickPage,
                                           Where::TallybookCategory, Where::TallybookShipTo),
                         [](const ::testing::TestParamInfo<Where>& param) {
                           return nameOf(param.param);
                         });

}  // namespace
}  // namespace e2e
