// SPDX-License-Identifier: MIT
#include "console/program_run.h"

#include "console/failure.h"

namespace console {

RunEnd runCaught(const std::function<void()>& run) {
  RunEnd end;
  try {
    run();
  } catch (const Failure& error) {
    end.failure = error.what();
  } catch (const InputClosed&) {
    // The input went away or a signal asked the program to stop.
  }
  return end;
}

std::string failureLine(std::string_view programName, std::string_view message) {
  std::string line(message);
  line += " in ";
  line += programName;
  return line;
}

int exitStatusOf(const RunEnd& end, int endingSignal) {
  if (end.failure) return exit_status::kFailure;
  return endingSignal != 0 ? 128 + endingSignal : exit_status::kNormal;
}

}  // namespace console
