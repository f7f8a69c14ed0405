// SPDX-License-Identifier: MIT
// What /proc tells about a running process.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace e2e {

struct CpuUse {
  std::chrono::nanoseconds time{0};  // user + system
  long wakeUps = -1;                 // times scheduled; -1 where unknown
};

// The state letter ('S' sleeping, 'T' stopped, ...), or 0 when it is gone.
char processState(pid_t pid);
CpuUse cpuUse(pid_t pid);

}  // namespace e2e
