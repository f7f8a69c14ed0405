// SPDX-License-Identifier: MIT
// A program run on a pseudo-terminal of its own, as a user at a terminal
// would run it: keys go in as the bytes a terminal sends, and everything it
// writes is kept and shown on a VirtualScreen.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "process_info.h"
#include "virtual_screen.h"

namespace e2e {

class ScratchFolder;

using Millis = std::chrono::milliseconds;

// Every wait is bounded by one of these, so a broken program fails its test
// instead of hanging the run.
inline constexpr Millis kQuiet{100};      // no output this long: the screen is settled
inline constexpr Millis kPatience{5000};  // longest wait for anything to show

struct Launch {
  std::string binary;
  int columns = 80;
  int rows = 25;
  // COLORTERM=truecolor, which asks for exact VGA colours.
  bool trueColour = false;
  // RLIMIT_FSIZE in bytes (see JobSettings).
  std::optional<rlim_t> fileSizeLimit;
  // A session of its own, without job control (see JobSettings).
  bool sessionLeader = false;
  // Whether the terminal reads UTF-8 (as under LANG=C.UTF-8) or a
  // single-byte set.
  bool utf8Terminal = true;
  // Changes to the usual environment (TERM=xterm-256color, LANG=C.UTF-8,
  // ...): "NAME=value" sets or replaces, a bare "NAME" removes.
  std::vector<std::string> environment;
};

struct ExitStatus {
  bool exited = false;  // ended by exit(); otherwise by `signal`
  int code = 0;
  int signal = 0;
};

// The program runs as a job under a small stand-in for a shell: that process
// leads the terminal's session and waits for the program, while the program
// has a process group of its own in the foreground. So, as under a real
// shell, Ctrl-Z really stops it, a closed terminal hangs it up, and keys
// like Ctrl-C reach it through the line discipline.
class PtyProgram {
 public:
  PtyProgram(const ScratchFolder& folder, Launch launch);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Writes the bytes as typed or pasted, reading output meanwhile so that a
  // program busy writing cannot deadlock against us.
  void send(std::string_view bytes);
  // Reads what the program wrote, waiting up to `wait` for the first bytes.
  // True when something came.
  bool pump(Millis wait);

  // Keys written but not yet read by the program.
  std::size_t pendingInput() const;
  // Until the program has read every key sent; false if it did not.
  bool waitForInputRead(Millis timeout = kPatience);
  // From now on takes the program's output no faster than `bytesPerSecond`
  // (0: as fast as it comes), as a slow terminal or a slow link would.
  void throttle(std::size_t bytesPerSecond);

  // Until row `row` holds `text` from `column` (0: anywhere on the row).
  bool waitForText(int row, std::string_view text, int column = 0, Millis timeout = kPatience);
  // Until no output has come for `quiet`. False when output never stopped.
  bool waitUntilStable(Millis quiet = kQuiet, Millis timeout = kPatience);
  // send(), then until the program has read the keys and the screen settles.
  void press(std::string_view keys);

  // Resizes the terminal; the kernel tells the program with SIGWINCH.
  void resize(int columns, int rows);
  void sendSignal(int signal);
  // Closes our end of the terminal, as a terminal window being closed.
  void closeMaster();

  // The program's end, if it has come within `timeout`.
  std::optional<ExitStatus> waitForExit(Millis timeout = kPatience);
  bool hasEnded() const { return ended_.has_value(); }
  const std::optional<ExitStatus>& exitStatus() const { return ended_; }
  // Until the program has stopped (Ctrl-Z); false if it did not.
  bool waitForStop(Millis timeout = kPatience);
  // The process state letter from /proc ('S' sleeping, 'T' stopped, ...),
  // or 0 when it is gone.
  char processState() const;
  CpuUse cpu() const;
  pid_t pid() const { return program_; }

  const VirtualScreen& screen() const { return screen_; }
  // Every byte the program has written so far.
  const std::string& output() const { return output_; }
  // The terminal's modes as the program left them.
  termios modes() const;

 private:
  VirtualScreen screen_;
  std::string output_;
  int master_ = -1;
  int slave_ = -1;   // held open so output written just before an exit stays readable
  int status_ = -1;  // reports from the stand-in shell
  pid_t shell_ = -1;
  pid_t program_ = -1;
  bool stopped_ = false;
  std::size_t bytesPerSecond_ = 0;
  std::chrono::steady_clock::time_point throttledSince_;
  std::size_t throttledBytes_ = 0;
  std::optional<ExitStatus> ended_;
  std::string statusBytes_;

  void readStatusReports();
  void reapShell();
};

// What the program's end looks like in a failure message.
std::string describe(const std::optional<ExitStatus>& status);

}  // namespace e2e
