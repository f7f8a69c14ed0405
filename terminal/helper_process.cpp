// SPDX-License-Identifier: MIT
#include "terminal/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "terminal/leftovers.h"

// Declared by <unistd.h> on glibc only, and there only as an extension.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace console {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Without a process descriptor (kernels before 5.3) the wait looks at the
// helper this often.
constexpr milliseconds kFallbackPoll{50};

// The environment with LC_ALL=C, so that helpers answer in words we can read.
std::vector<std::string> plainLocaleEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "LC_ALL=", 7) == 0 || std::strncmp(*entry, "LANG=", 5) == 0) continue;
    variables.emplace_back(*entry);
  }
  variables.emplace_back("LC_ALL=C");
  return variables;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  result.reserve(texts.size() + 1);
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// The signals that end the program, held back while a helper is being
// started and recorded, so that no way out can miss it.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, number);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// The running helper and its process group. Ending it kills the whole
// group before the leader is reaped, while the leader's number still names
// the group and no other process can have taken it.
class RunningHelper {
 public:
  explicit RunningHelper(pid_t leader) : leader_(leader) {
    leftovers::setHelperGroup(leader);
#ifdef SYS_pidfd_open
    processFd_.reset(static_cast<int>(::syscall(SYS_pidfd_open, leader, 0)));
#endif
  }
  ~RunningHelper() {
    if (leader_ > 0) end();
  }
  RunningHelper(const RunningHelper&) = delete;
  RunningHelper& operator=(const RunningHelper&) = delete;

  // Readable once the leader has ended; -1 when the kernel has no such thing.
  int processFd() const { return processFd_.get(); }

  bool leaderEnded() const {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(leader_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
      if (errno != EINTR) return true;  // nothing left to wait for
    }
    return info.si_pid == leader_;
  }

  // Kills what is left of the group and reaps the leader; its wait status.
  int end() {
    ::kill(-leader_, SIGKILL);
    int status = 0;
    while (::waitpid(leader_, &status, 0) < 0) {
      if (errno != EINTR) {
        status = -1;
        break;
      }
    }
    leader_ = 0;
    leftovers::setHelperGroup(0);
    return status;
  }

 private:
  pid_t leader_;
  Descriptor processFd_;
};

pid_t startHelper(const std::vector<std::string>& arguments, int outputFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // A group of its own, so that it and whatever it starts can be killed
  // together; the signals as a fresh process has them (this program
  // ignores SIGPIPE, which a helper must not inherit).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigdefault(&attributes, &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environment = plainLocaleEnvironment();
  std::vector<char*> argv = pointers(argumentTexts);
  std::vector<char*> envp = pointers(environment);
  pid_t child = 0;
  const int spawned =
      ::posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

// Reads what the pipe holds now. False once the helper has written more
// than `cap` bytes.
bool readAvailable(Descriptor& pipe, std::string& output, std::size_t cap) {
  char buffer[1024];
  for (;;) {
    const ssize_t n = ::read(pipe.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return true;  // nothing more for now
    if (n == 0) {
      pipe.reset();  // end of its output
      return true;
    }
    if (output.size() + static_cast<std::size_t>(n) > cap) return false;
    output.append(buffer, static_cast<std::size_t>(n));
  }
}

int exitStatusOf(int waitStatus, HelperResult& result) {
  if (waitStatus >= 0 && WIFEXITED(waitStatus)) {
    result.end = HelperResult::End::Exited;
    return WEXITSTATUS(waitStatus);
  }
  result.end = HelperResult::End::Killed;
  return -1;
}

}  // namespace

HelperResult runHelper(const HelperRun& run) {
  HelperResult result;
  Descriptor pipeRead;
  std::optional<RunningHelper> helper;
  {
    Descriptor pipeWrite;
    if (run.captureOutput) {
      int fds[2];
      if (::pipe2(fds, O_CLOEXEC) != 0) return result;
      pipeRead.reset(fds[0]);
      pipeWrite.reset(fds[1]);
      ::fcntl(pipeRead.get(), F_SETFL, ::fcntl(pipeRead.get(), F_GETFL) | O_NONBLOCK);
    }
    const EndingSignalsHeld held;
    const pid_t leader = startHelper(run.arguments, pipeWrite.get());
    if (leader < 0) return result;
    helper.emplace(leader);
  }

  const Clock::time_point deadline = Clock::now() + run.timeLimit;
  for (;;) {
    if (helper->leaderEnded()) break;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      helper->end();
      result.end = HelperResult::End::TimedOut;
      return result;
    }
    milliseconds wait = std::chrono::ceil<milliseconds>(deadline - now);
    if (helper->processFd() < 0) wait = std::min(wait, kFallbackPoll);
    std::vector<pollfd> watched;
    if (helper->processFd() >= 0) watched.push_back({helper->processFd(), POLLIN, 0});
    const std::size_t outputAt = watched.size();
    if (pipeRead.get() >= 0) watched.push_back({pipeRead.get(), POLLIN, 0});
    const std::size_t watchAt = watched.size();
    if (run.watch != nullptr) {
      for (int fd : run.watch->descriptors()) watched.push_back({fd, POLLIN, 0});
      if (const auto again = run.watch->askAgainWithin()) {
        wait = std::min(wait, std::max(*again, milliseconds(0)));
      }
    }
    const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(wait.count()));
    if (ready < 0 && errno != EINTR && errno != EAGAIN) break;
    if (pipeRead.get() >= 0 && outputAt < watchAt && watched[outputAt].revents != 0 &&
        !readAvailable(pipeRead, result.output, run.outputCap)) {
      helper->end();
      result.end = HelperResult::End::TooMuchOutput;
      return result;
    }
    bool watchStirred = ready <= 0;  // a signal, or the time to ask again
    for (std::size_t at = watchAt; at < watched.size(); ++at) {
      if (watched[at].revents != 0) watchStirred = true;
    }
    if (run.watch != nullptr && watchStirred && run.watch->cancelRequested()) {
      helper->end();
      result.end = HelperResult::End::Cancelled;
      return result;
    }
  }
  // What the leader wrote before it ended is in the pipe; a child it left
  // behind holding the pipe open is not waited for.
  if (pipeRead.get() >= 0 && !readAvailable(pipeRead, result.output, run.outputCap)) {
    helper->end();
    result.end = HelperResult::End::TooMuchOutput;
    return result;
  }
  result.status = exitStatusOf(helper->end(), result);
  return result;
}

std::chrono::milliseconds timeLimitSetting(const char* value, std::chrono::milliseconds usual) {
  constexpr long kLongest = 3600;
  if (value == nullptr || *value == '\0' || std::strlen(value) > 4) return usual;
  long seconds = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return usual;
    seconds = seconds * 10 + (*c - '0');
  }
  if (seconds < 1 || seconds > kLongest) return usual;
  return std::chrono::seconds(seconds);
}

}  // namespace console
