// SPDX-License-Identifier: MIT
#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "foreground_job.h"
#include "process_info.h"
#include "scratch_folder.h"

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Passed on from the test's own environment: the sanitizers' settings, and
// the time zone, so that the program's date is the test's.
constexpr const char* kPassedOn[] = {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TZ"};

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

std::vector<std::string> environmentFor(const ScratchFolder& folder, const Launch& launch) {
  std::vector<std::string> variables = {
      "TERM=xterm-256color",
      "PATH=" + folder.path(),
      "HOME=" + folder.work().string(),
      "TMPDIR=" + folder.tmp().string(),
      "LANG=C.UTF-8",
  };
  if (launch.trueColour) variables.emplace_back("COLORTERM=truecolor");
  for (const char* name : kPassedOn) {
    if (const char* value = std::getenv(name)) variables.push_back(std::string(name) + "=" + value);
  }
  for (const std::string& change : launch.environment) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(variables, [&name](const std::string& variable) {
      return variable.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (change.find('=') != std::string::npos) variables.push_back(change);
  }
  return variables;
}

void makeNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) fail("fcntl");
}

}  // namespace

PtyProgram::PtyProgram(const ScratchFolder& folder, Launch launch)
    : screen_(launch.columns, launch.rows, launch.utf8Terminal) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) fail("posix_openpt");
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) fail("ptsname_r");
  const winsize size{static_cast<unsigned short>(launch.rows),
                     static_cast<unsigned short>(launch.columns), 0, 0};
  if (::ioctl(master_, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) fail("open slave");
  makeNonBlocking(master_);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) fail("pipe2");
  status_ = report[0];
  makeNonBlocking(status_);

  JobSettings job;
  job.binary = launch.binary;
  job.environment = environmentFor(folder, launch);
  job.folder = folder.work().string();
  job.fileSizeLimit = launch.fileSizeLimit;
  job.sessionLeader = launch.sessionLeader;
  shell_ = startForegroundJob(name, report[1], job);
  ::close(report[1]);

  const Clock::time_point deadline = Clock::now() + kPatience;
  while (program_ < 0 && !ended_ && Clock::now() < deadline) pump(Millis(20));
  if (program_ < 0) throw std::runtime_error("the program did not start: " + launch.binary);
}

PtyProgram::~PtyProgram() {
  if (program_ > 0 && !ended_) {
    ::kill(program_, SIGKILL);
    waitForExit(Millis(2000));
  }
  reapShell();
  for (int fd : {master_, slave_, status_}) {
    if (fd >= 0) ::close(fd);
  }
}

void PtyProgram::reapShell() {
  if (shell_ <= 0) return;
  const Clock::time_point deadline = Clock::now() + Millis(2000);
  for (;;) {
    const pid_t got = ::waitpid(shell_, nullptr, WNOHANG);
    if (got == shell_ || (got < 0 && errno != EINTR)) break;
    if (Clock::now() >= deadline) {
      ::kill(shell_, SIGKILL);
      ::waitpid(shell_, nullptr, 0);
      break;
    }
    ::usleep(2000);
  }
  shell_ = -1;
}

void PtyProgram::readStatusReports() {
  char buffer[256];
  for (;;) {
    const ssize_t count = ::read(status_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    statusBytes_.append(buffer, static_cast<std::size_t>(count));
  }
  for (const JobReport& report : takeReports(statusBytes_)) {
    switch (report.event) {
      case JobEvent::Started:
        program_ = report.value;
        break;
      case JobEvent::Stopped:
        stopped_ = true;
        break;
      case JobEvent::Continued:
        stopped_ = false;
        break;
      case JobEvent::Ended: {
        ExitStatus status;
        status.exited = WIFEXITED(report.value);
        status.code = status.exited ? WEXITSTATUS(report.value) : 0;
        status.signal = WIFSIGNALED(report.value) ? WTERMSIG(report.value) : 0;
        ended_ = status;
        stopped_ = false;
        break;
      }
    }
  }
}

bool PtyProgram::pump(Millis wait) {
  bool got = false;
  pollfd fds[2] = {{status_, POLLIN, 0}, {master_, POLLIN, 0}};
  const nfds_t count = master_ >= 0 ? 2 : 1;
  int ready = ::poll(fds, count, static_cast<int>(wait.count()));
  if (ready < 0 && errno != EINTR) fail("poll");
  // Read whatever is there, even when poll() timed out on the other one.
  readStatusReports();
  // A throttled terminal takes no more than its rate allows so far.
  std::size_t allowance = SIZE_MAX;
  if (bytesPerSecond_ > 0) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - throttledSince_);
    const auto earned = static_cast<std::size_t>(static_cast<long long>(bytesPerSecond_) *
                                                 elapsed.count() / 1000000);
    allowance = earned > throttledBytes_ ? earned - throttledBytes_ : 0;
  }
  std::size_t taken = 0;
  while (master_ >= 0 && taken < allowance) {
    char buffer[4096];
    const std::size_t room = std::min(sizeof buffer, allowance - taken);
    const ssize_t n = ::read(master_, buffer, room);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EAGAIN: all read; EIO: nobody on the other side
    const std::string_view bytes(buffer, static_cast<std::size_t>(n));
    output_.append(bytes);
    screen_.feed(bytes);
    taken += bytes.size();
    got = true;
  }
  throttledBytes_ += taken;
  // Nothing may be taken yet: wait as a slow line would, not in a busy loop.
  if (allowance == 0 && wait > Millis(0)) ::usleep(1000);
  return got;
}

void PtyProgram::send(std::string_view bytes) {
  if (master_ < 0) throw std::logic_error("the terminal is closed");
  const Clock::time_point deadline = Clock::now() + 2 * kPatience;
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) fail("write to the terminal");
    // The program's input queue is full: let it catch up.
    if (Clock::now() >= deadline || ended_) {
      throw std::runtime_error("the program stopped reading its keys");
    }
    pump(Millis(5));
  }
  pump(Millis(0));
}

void PtyProgram::throttle(std::size_t bytesPerSecond) {
  bytesPerSecond_ = bytesPerSecond;
  throttledSince_ = Clock::now();
  throttledBytes_ = 0;
}

std::size_t PtyProgram::pendingInput() const {
  int count = 0;
  if (slave_ < 0 || ::ioctl(slave_, TIOCINQ, &count) != 0) return 0;
  return static_cast<std::size_t>(count);
}

bool PtyProgram::waitForInputRead(Millis timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (pendingInput() > 0) {
    if (Clock::now() >= deadline || ended_) return false;
    pump(Millis(2));
  }
  return true;
}

bool PtyProgram::waitForText(int row, std::string_view text, int column, Millis timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    const bool found =
        column > 0 ? screen_.text(row, column, static_cast<int>(text.size())).find(text) == 0
                   : screen_.row(row).find(text) != std::string::npos;
    if (found) return true;
    const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    if (left <= Millis(0)) return false;
    pump(std::min(left, Millis(50)));
  }
}

bool PtyProgram::waitUntilStable(Millis quiet, Millis timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  Clock::time_point lastOutput = Clock::now();
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now - lastOutput >= quiet) return true;
    if (now >= deadline) return false;
    const auto wait =
        std::chrono::duration_cast<Millis>(std::min(lastOutput + quiet - now, deadline - now)) +
        Millis(1);
    if (pump(wait)) lastOutput = Clock::now();
  }
}

void PtyProgram::press(std::string_view keys) {
  send(keys);
  // Quiet output means nothing only once the keys have been taken in: a
  // program still busy with earlier ones has not even seen them yet.
  waitForInputRead();
  waitUntilStable();
}

void PtyProgram::resize(int columns, int rows) {
  screen_.resize(columns, rows);
  const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  if (::ioctl(master_, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
}

void PtyProgram::sendSignal(int signal) {
  if (program_ > 0 && !ended_) ::kill(program_, signal);
}

void PtyProgram::closeMaster() {
  pump(Millis(0));
  ::close(master_);
  master_ = -1;
  ::close(slave_);
  slave_ = -1;
}

std::optional<ExitStatus> PtyProgram::waitForExit(Millis timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!ended_ && Clock::now() < deadline) pump(Millis(20));
  if (ended_) {
    // Output written just before the end may still be on its way.
    pump(Millis(0));
    reapShell();
  }
  return ended_;
}

bool PtyProgram::waitForStop(Millis timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!stopped_ && !ended_ && Clock::now() < deadline) pump(Millis(20));
  return stopped_;
}

char PtyProgram::processState() const {
  if (ended_ || program_ <= 0) return 0;
  return e2e::processState(program_);
}

CpuUse PtyProgram::cpu() const { return cpuUse(program_); }

termios PtyProgram::modes() const {
  termios modes{};
  const int fd = slave_ >= 0 ? slave_ : master_;
  if (fd < 0 || ::tcgetattr(fd, &modes) != 0) fail("tcgetattr");
  return modes;
}

std::string describe(const std::optional<ExitStatus>& status) {
  if (!status) return "still running";
  if (status->exited) return "exit status " + std::to_string(status->code);
  return "killed by signal " + std::to_string(status->signal) + " (" + strsignal(status->signal) +
         ")";
}

}  // namespace e2e
