// SPDX-License-Identifier: MIT
#include "process_info.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace {

std::string procFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// The fields of /proc/PID/stat after the command name, which may itself
// hold blanks and parentheses: field 3 (the state) comes first.
std::vector<std::string> statFields(pid_t pid) {
  const std::string stat = procFile(pid, "stat");
  const std::size_t close = stat.rfind(')');
  std::vector<std::string> fields;
  if (close == std::string::npos) return fields;
  std::istringstream rest(stat.substr(close + 1));
  std::string field;
  while (rest >> field) fields.push_back(field);
  return fields;
}

}  // namespace

char processState(pid_t pid) {
  const std::vector<std::string> fields = statFields(pid);
  return fields.empty() ? '\0' : fields[0][0];
}

CpuUse cpuUse(pid_t pid) {
  CpuUse use;
  // schedstat counts in nanoseconds; stat only in clock ticks of 10 ms,
  // too coarse to tell a few milliseconds from none.
  std::istringstream schedstat(procFile(pid, "schedstat"));
  long long running = 0;
  long long waiting = 0;
  long slices = 0;
  if (schedstat >> running >> waiting >> slices) {
    use.time = std::chrono::nanoseconds(running);
    use.wakeUps = slices;
    return use;
  }
  const std::vector<std::string> fields = statFields(pid);
  if (fields.size() > 12) {
    const long long ticks = std::stoll(fields[11]) + std::stoll(fields[12]);
    use.time = std::chrono::nanoseconds(ticks * 1000000000LL / ::sysconf(_SC_CLK_TCK));
  }
  return use;
}

}  // namespace e2e
