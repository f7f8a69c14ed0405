// SPDX-License-Identifier: MIT
// The one write loop: whole buffers through a full non-blocking pipe, and
// a failure told with its error.
#include "terminal/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace console {
namespace {

TEST(WriteAll, AFullNonBlockingPipeIsWaitedOnUntilEveryByteIsWritten) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
  // Far more than a pipe holds, so the writer meets EAGAIN many times.
  const std::string bytes(1 << 20, 'x');
  std::string read;
  std::thread reader([&read, &ends] {
    char buffer[4096];
    for (;;) {
      const ssize_t count = ::read(ends[0], buffer, sizeof buffer);
      if (count <= 0) break;
      read.append(buffer, static_cast<std::size_t>(count));
    }
  });
  const WriteOutcome outcome = writeAll(ends[1], bytes);
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_TRUE(outcome.complete);
  EXPECT_EQ(read.size(), bytes.size());
}

TEST(WriteAll, AFailureSaysWhichError) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The reading end takes no writes.
  const WriteOutcome outcome = writeAll(ends[0], "abc");
  ::close(ends[0]);
  ::close(ends[1]);
  EXPECT_FALSE(outcome.complete);
  EXPECT_EQ(outcome.error, EBADF);
}

}  // namespace
}  // namespace console
