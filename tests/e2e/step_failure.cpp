// SPDX-License-Identifier: MIT
#include "step_failure.h"

#include <stdexcept>
#include <string>

#include "pty_program.h"

namespace e2e {

void require(bool ok, const PtyProgram& program, std::string_view what) {
  if (ok) return;
  throw std::runtime_error("step failed: " + std::string(what) + " (program " +
                           describe(program.exitStatus()) + ")\nScreen:\n" +
                           program.screen().dump());
}

}  // namespace e2e
