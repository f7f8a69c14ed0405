// SPDX-License-Identifier: MIT
// A program started on a pseudo-terminal of its own, with the clock running
// from just before the fork: keys go in as a terminal sends them, and the
// harness reads what comes back and when.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct Launch {
  std::vector<std::string> argv;  // argv[0] is the binary's path
  std::vector<std::string> environment;
  std::string folder;  // the program's current directory
};

// What came back for one request.
struct Arrival {
  std::string bytes;
  Clock::time_point last{};  // when the last byte was read
  bool complete = false;     // the expected count came (for readCount)
};

struct CpuTime {
  std::chrono::nanoseconds scheduled{0};  // /proc/PID/schedstat: on-CPU time
  long ticks = 0;                         // /proc/PID/stat: utime + stime
};

class PtyProcess {
 public:
  explicit PtyProcess(const Launch& launch);
  // Kills the program if it still runs, and reaps it.
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // When the fork began: start-up is timed from here.
  Clock::time_point started() const { return started_; }
  pid_t pid() const { return pid_; }

  // Writes the bytes as one keystroke's worth; returns when they went.
  Clock::time_point send(std::string_view bytes);
  // Reads until `count` bytes have come (or `limit` passed).
  Arrival readCount(std::size_t count, Clock::duration limit);
  // Reads until nothing has come for `quiet`, counting from `since`; bounded
  // by `limit`. With `bytesPerSecond`, no faster than that, as a slow link
  // delivers.
  Arrival readUntilQuiet(Clock::time_point since, Clock::duration quiet, Clock::duration limit,
                         std::size_t bytesPerSecond = 0);
  // Reads and drops whatever is there now.
  std::size_t drain();

  CpuTime cpu() const;

  // Sends the signal (if the program still runs).
  void signal(int number);
  // Waits up to `limit` for the end (killing the program after that),
  // draining its output meanwhile; the end's resource use, from wait4().
  std::optional<rusage> waitForEnd(Clock::duration limit);

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  Clock::time_point started_{};

  // Reads what is there, waiting up to `wait` for the first byte; appends
  // it and returns how many came.
  std::size_t readSome(std::string& into, Clock::duration wait,
                       std::size_t most = static_cast<std::size_t>(-1));
};

}  // namespace bench
