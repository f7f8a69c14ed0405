// SPDX-License-Identifier: MIT
// Keyboard junk on every screen: the programs must survive it, never pass a
// raw control byte to the terminal, never beep where they have no reason
// to, and still answer afterwards.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "ending_expectations.h"
#include "key_flood.h"
#include "output_checks.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "screen_reach.h"
#include "step_failure.h"

namespace e2e {
namespace {

struct FloodCase {
  Where where;
  std::uint32_t seed;
};

void PrintTo(const FloodCase& c, std::ostream* out) { *out << c.where << ", seed " << c.seed; }

const std::vector<FloodCase> kCases = {
    {Where::FablewickTitle, 101},       {Where::FablewickName, 102},
    {Where::FablewickPicker, 103},      {Where::FablewickMenu, 104},
    {Where::FablewickPage, 105},        {Where::FablewickPrintPrompt, 106},
    {Where::TallybookMenu, 201},        {Where::TallybookCategory, 202},
    {Where::TallybookDescription, 203}, {Where::TallybookCustomPage, 204},
    {Where::TallybookShipTo, 205},      {Where::TallybookDestination, 206},
};

class Flood : public ::testing::TestWithParam<FloodCase> {};

TEST_P(Flood, JunkNeverCrashesNorReachesTheTerminalAndTheProgramStillAnswers) {
  const FloodCase& scenario = GetParam();
  ScratchFolder folder;
  std::unique_ptr<PtyProgram> program = startAt(scenario.where, folder);
  const std::size_t mark = program->output().size();
  const int bellsBefore = program->screen().bells();

  for (const std::string& chunk : keyFlood(scenario.seed, 600, 128)) {
    program->send(chunk);
    // A chunk at a time, each read whole: only junk is tested here, not
    // how a sequence split between reads is put together again.
    require(program->waitForInputRead(), *program, "the program reads its keys");
  }
  require(program->waitUntilStable(kQuiet, Millis(10000)), *program, "the screen settles");
  ASSERT_FALSE(program->hasEnded()) << describe(program->exitStatus()) << "\n"
                                    << program->screen().dump();

  const std::string_view since = std::string_view(program->output()).substr(mark);
  const bool lineEditorSeen = since.find("Ship to") != std::string_view::npos;
  // Only tallybook's line editor beeps (at a line's 256th character).
  const bool bellAllowed = isTallybook(scenario.where) && lineEditorSeen;
  EXPECT_EQ(strayControl(since, bellAllowed), "");
  if (!bellAllowed) {
    EXPECT_EQ(program->screen().bells(), bellsBefore);
  }
  EXPECT_TRUE(everyCellPrintable(program->screen()));

  // Still answering: a resize is noticed and undone, and the screen comes
  // back exactly as it was.
  const Snapshot before = snapshot(program->screen());
  program->resize(70, 20);
  program->waitUntilStable();
  EXPECT_TRUE(showsSizeNotice(program->screen()));
  program->resize(80, 25);
  program->waitUntilStable();
  EXPECT_TRUE(sameScreen(before, snapshot(program->screen())));

  program->sendSignal(SIGTERM);
  EXPECT_TRUE(endsRestored(*program, kPatience, {128 + SIGTERM}));
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Flood, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FloodCase>& param) {
                           return nameOf(param.param.where);
                         });

}  // namespace
}  // namespace e2e
