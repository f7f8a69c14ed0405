// SPDX-License-Identifier: MIT
// Runs a program as the foreground job of a terminal session of its own,
// under a small stand-in for a shell, as a user's shell would run it.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct JobSettings {
  std::string binary;
  std::vector<std::string> environment;  // NAME=value
  std::string folder;                    // its current folder
  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored so that an oversized write
  // fails with EFBIG instead of killing the program.
  std::optional<rlim_t> fileSizeLimit;
  // The program leads a session of its own on the terminal, as when a
  // terminal window starts it directly or under setsid: no shell, no job
  // control. The stand-in shell only waits for it and reports.
  bool sessionLeader = false;
};

// What the stand-in shell reports about the program, one report each.
enum class JobEvent : int { Started = 'P', Stopped = 'S', Continued = 'C', Ended = 'X' };
struct JobReport {
  JobEvent event;
  int value;  // the pid for Started, the stop signal, the wait status for Ended
};

// Forks the stand-in shell: it leads a new session on the terminal
// `ttyName`, starts the program in a process group of its own in the
// foreground, and writes a JobReport to `reportFd` for every change, the
// first being Started. Like a shell, it ignores the hang-up of a closed
// terminal and the keys that stop or interrupt the foreground, and only
// the program gets them. Returns the stand-in shell's pid.
pid_t startForegroundJob(const std::string& ttyName, int reportFd, const JobSettings& job);

// The complete reports at the start of `pending`, which loses them.
std::vector<JobReport> takeReports(std::string& pending);

}  // namespace e2e
