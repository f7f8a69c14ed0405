// SPDX-License-Identifier: MIT
// How a run ends, the same for every back end: a failure with its message,
// the input closing quietly, and the exit status each gives.
#include "console/program_run.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "console/failure.h"

namespace console {
namespace {

TEST(ProgramRun, EachWayOfEndingGivesItsOutcomeAndStatus) {
  const RunEnd normal = runCaught([] {});
  EXPECT_FALSE(normal.failure);
  EXPECT_EQ(exitStatusOf(normal, 0), 0);

  const RunEnd failed = runCaught([] { throw Failure("Device fault"); });
  ASSERT_TRUE(failed.failure);
  EXPECT_EQ(*failed.failure, "Device fault");
  EXPECT_EQ(failureLine("tallybook", *failed.failure), "Device fault in tallybook");
  EXPECT_EQ(exitStatusOf(failed, 0), 1);
  // A failure is reported whatever signal came with it.
  EXPECT_EQ(exitStatusOf(failed, 15), 1);

  const RunEnd closed = runCaught([] { throw InputClosed(); });
  EXPECT_FALSE(closed.failure);
  EXPECT_EQ(exitStatusOf(closed, 0), 0);
  EXPECT_EQ(exitStatusOf(closed, 1), 129);  // hung up
  EXPECT_EQ(exitStatusOf(closed, 15), 143);
}

TEST(ProgramRun, AnythingElseGoesOnUp) {
  EXPECT_THROW(runCaught([] { throw std::logic_error("a fault in the program"); }),
               std::logic_error);
}

}  // namespace
}  // namespace console
