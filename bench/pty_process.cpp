// SPDX-License-Identifier: MIT
#include "bench/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

namespace bench {

namespace {

[[noreturn]] void fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Between fork and exec: system calls only. The program leads a session of
// its own with the terminal as its controlling terminal, as under a shell.
[[noreturn]] void becomeProgram(const char* ttyName, const char* folder, char** argv, char** envp) {
  ::setsid();
  const int tty = ::open(ttyName, O_RDWR);
  if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0) ::_exit(125);
  ::dup2(tty, 0);
  ::dup2(tty, 1);
  ::dup2(tty, 2);
  if (tty > 2) ::close(tty);
  if (::chdir(folder) != 0) ::_exit(126);
  ::execve(argv[0], argv, envp);
  ::_exit(127);
}

int toMillis(Clock::duration duration) {
  const auto millis = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
  return millis < 0 ? 0 : static_cast<int>(millis);
}

}  // namespace

PtyProcess::PtyProcess(const Launch& launch) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) fail("posix_openpt");
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) fail("ptsname_r");
  const winsize size{25, 80, 0, 0};
  if (::ioctl(master_, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
  const int flags = ::fcntl(master_, F_GETFL);
  if (flags < 0 || ::fcntl(master_, F_SETFL, flags | O_NONBLOCK) < 0) fail("fcntl");

  // Everything the child needs is made before the fork.
  std::vector<std::string> arguments = launch.argv;
  std::vector<std::string> environment = launch.environment;
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);

  started_ = Clock::now();
  pid_ = ::fork();
  if (pid_ < 0) fail("fork");
  if (pid_ == 0) becomeProgram(name, launch.folder.c_str(), argv.data(), envp.data());
}

PtyProcess::~PtyProcess() {
  if (!reaped_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

std::size_t PtyProcess::readSome(std::string& into, Clock::duration wait, std::size_t most) {
  pollfd fd{master_, POLLIN, 0};
  const int ready = ::poll(&fd, 1, toMillis(wait));
  if (ready < 0 && errno != EINTR) fail("poll");
  std::size_t got = 0;
  while (got < most) {
    char buffer[65536];
    const ssize_t count = ::read(master_, buffer, std::min(sizeof buffer, most - got));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;  // EAGAIN: all read; EIO: the program has gone
    into.append(buffer, static_cast<std::size_t>(count));
    got += static_cast<std::size_t>(count);
  }
  // A terminal nobody holds any more polls ready for ever: do not spin.
  if (got == 0 && ready > 0 && (fd.revents & (POLLHUP | POLLERR)) != 0) ::usleep(1000);
  return got;
}

Clock::time_point PtyProcess::send(std::string_view bytes) {
  const Clock::time_point sent = Clock::now();
  while (!bytes.empty()) {
    const ssize_t count = ::write(master_, bytes.data(), bytes.size());
    if (count > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(count));
    } else if (count < 0 && errno != EINTR && errno != EAGAIN) {
      fail("write to the terminal");
    }
  }
  return sent;
}

Arrival PtyProcess::readCount(std::size_t count, Clock::duration limit) {
  Arrival arrival;
  const Clock::time_point deadline = Clock::now() + limit;
  while (arrival.bytes.size() < count) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return arrival;
    // poll() wakes as soon as bytes come: the time is taken right after
    // the read that brought them.
    if (readSome(arrival.bytes, deadline - now) > 0) arrival.last = Clock::now();
  }
  arrival.complete = arrival.bytes.size() == count;
  return arrival;
}

Arrival PtyProcess::readUntilQuiet(Clock::time_point since, Clock::duration quiet,
                                   Clock::duration limit, std::size_t bytesPerSecond) {
  // Throttled, it reads in slices of 10 ms, each taking at most its share:
  // the program's writes block once the terminal's buffer is full, as on a
  // real slow line.
  constexpr Clock::duration kSlice = std::chrono::milliseconds(10);
  const bool throttled = bytesPerSecond != 0;
  const std::size_t perRead =
      throttled ? std::max<std::size_t>(1, bytesPerSecond / 100) : static_cast<std::size_t>(-1);
  Arrival arrival;
  const Clock::time_point deadline = Clock::now() + limit;
  Clock::time_point lastActivity = since;
  Clock::time_point slice = Clock::now();
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (now - lastActivity >= quiet) {
      arrival.complete = true;
      return arrival;
    }
    if (now >= deadline) return arrival;
    Clock::duration wait = std::min(lastActivity + quiet - now, deadline - now);
    if (throttled) wait = std::min(wait, kSlice);
    if (readSome(arrival.bytes, wait, perRead) > 0) {
      arrival.last = Clock::now();
      lastActivity = arrival.last;
    }
    if (throttled) {
      slice += kSlice;
      if (slice > Clock::now()) std::this_thread::sleep_until(slice);
    }
  }
}

std::size_t PtyProcess::drain() {
  std::string dropped;
  return readSome(dropped, Clock::duration::zero());
}

CpuTime PtyProcess::cpu() const {
  CpuTime time;
  const std::string base = "/proc/" + std::to_string(pid_) + "/";
  std::ifstream schedstat(base + "schedstat");
  long long running = 0;
  if (schedstat >> running) time.scheduled = std::chrono::nanoseconds(running);
  std::ifstream statFile(base + "stat");
  std::stringstream stat;
  stat << statFile.rdbuf();
  // The command name may hold blanks: fields are counted after its ')'.
  const std::string text = stat.str();
  const std::size_t close = text.rfind(')');
  if (close != std::string::npos) {
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    long utime = 0;
    long stime = 0;
    // Field 3 (state) comes first; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
      if (number == 14) utime = std::stol(field);
      if (number == 15) stime = std::stol(field);
    }
    time.ticks = utime + stime;
  }
  return time;
}

void PtyProcess::signal(int number) {
  if (!reaped_ && pid_ > 0) ::kill(pid_, number);
}

std::optional<rusage> PtyProcess::waitForEnd(Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  while (!reaped_) {
    int status = 0;
    rusage usage{};
    const pid_t got = ::wait4(pid_, &status, WNOHANG, &usage);
    if (got == pid_) {
      reaped_ = true;
      return usage;
    }
    if (got < 0 && errno != EINTR) fail("wait4");
    if (Clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::wait4(pid_, &status, 0, &usage);
      reaped_ = true;
      return std::nullopt;
    }
    // Output it writes on the way out must not block it.
    std::string dropped;
    readSome(dropped, std::chrono::milliseconds(2));
  }
  return std::nullopt;
}

}  // namespace bench
