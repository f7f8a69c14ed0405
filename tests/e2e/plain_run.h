// SPDX-License-Identifier: MIT
// A program run as a script or another program would run it: no terminal,
// its standard input empty, its standard output and error taken apart.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pty_program.h"

namespace e2e {

struct PlainRun {
  std::string out;
  std::string err;
  std::optional<ExitStatus> status;  // nothing when it had to be killed
};

// Runs `binary` with `arguments` in `folder` and waits, at most kPatience,
// for it to end.
PlainRun runPlain(const std::string& binary, const std::vector<std::string>& arguments,
                  const std::string& folder);

}  // namespace e2e
