// SPDX-License-Identifier: MIT
#include "ending_expectations.h"

#include "output_checks.h"

namespace e2e {

::testing::AssertionResult terminalHandedBack(const PtyProgram& program) {
  if (!endsRestored(std::string_view(program.output()))) {
    const std::string& out = program.output();
    const std::size_t tail = out.size() > 60 ? out.size() - 60 : 0;
    std::string shown;
    for (char c : out.substr(tail)) shown += c == '\x1b' ? std::string("\\e") : std::string(1, c);
    return ::testing::AssertionFailure()
           << "the output does not end with the cursor shown and the alternate screen left; "
              "it ends: "
           << shown;
  }
  if (program.screen().alternateScreen()) {
    return ::testing::AssertionFailure() << "the emulator still shows the alternate screen";
  }
  if (!program.screen().cursorVisible()) {
    return ::testing::AssertionFailure() << "the cursor is still hidden";
  }
  const termios modes = program.modes();
  if ((modes.c_lflag & ICANON) == 0 || (modes.c_lflag & ECHO) == 0) {
    return ::testing::AssertionFailure() << "the terminal is still in raw mode (no ICANON/ECHO)";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult endsRestored(PtyProgram& program, Millis timeout,
                                        const std::set<int>& codes) {
  const std::optional<ExitStatus> status = program.waitForExit(timeout);
  if (!status || !status->exited || codes.count(status->code) == 0) {
    return ::testing::AssertionFailure() << "expected a normal exit within " << timeout.count()
                                         << " ms, got: " << describe(status) << "\nScreen:\n"
                                         << program.screen().dump();
  }
  return terminalHandedBack(program);
}

}  // namespace e2e
