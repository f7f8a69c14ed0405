// SPDX-License-Identifier: MIT
// A program waiting for a key costs nothing: no CPU to speak of, no
// wake-ups, no output. Several screens wait side by side, so the three
// seconds are spent once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "scratch_folder.h"
#include "screen_reach.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr Where kWaiting[] = {Where::FablewickTitle, Where::FablewickName, Where::FablewickPage,
                              Where::TallybookCategory, Where::TallybookShipTo};

struct Waiting {
  Where where;
  std::unique_ptr<ScratchFolder> folder;
  std::unique_ptr<PtyProgram> program;
  CpuUse before;
  std::size_t outputBefore = 0;
};

TEST(Idle, AProgramWaitingThreeSecondsForAKeyUsesUnderTenMillisecondsOfCpu) {
  std::vector<Waiting> programs;
  for (Where where : kWaiting) {
    Waiting waiting{where, std::make_unique<ScratchFolder>(), nullptr, {}, 0};
    waiting.program = startAt(where, *waiting.folder);
    programs.push_back(std::move(waiting));
  }
  for (Waiting& waiting : programs) {
    waiting.program->waitUntilStable();
    waiting.before = waiting.program->cpu();
    waiting.outputBefore = waiting.program->output().size();
  }

  const auto end = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < end) {
    for (Waiting& waiting : programs) waiting.program->pump(Millis(10));
  }

  for (Waiting& waiting : programs) {
    SCOPED_TRACE(nameOf(waiting.where));
    const CpuUse after = waiting.program->cpu();
    EXPECT_LT(after.time - waiting.before.time, 10ms)
        << "CPU used while waiting: "
        << std::chrono::duration_cast<std::chrono::microseconds>(after.time - waiting.before.time)
               .count()
        << " us";
    if (after.wakeUps >= 0 && waiting.before.wakeUps >= 0) {
      // A program that polls on a timer wakes up again and again.
      EXPECT_LT(after.wakeUps - waiting.before.wakeUps, 10) << "times scheduled while waiting";
    }
    EXPECT_EQ(waiting.program->output().size(), waiting.outputBefore) << "output while waiting";
    EXPECT_FALSE(waiting.program->hasEnded());
  }
}

}  // namespace
}  // namespace e2e
