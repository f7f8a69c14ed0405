// SPDX-License-Identifier: MIT
#include "foreground_job.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

namespace e2e {

namespace {

void writeRecord(int fd, JobEvent event, int value) {
  const JobReport report{event, value};
  // A pipe write this small is atomic; if the test has gone, so may we.
  if (::write(fd, &report, sizeof report) < 0) ::_exit(1);
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Runs in the program's process between fork and exec: only system calls.
[[noreturn]] void becomeProgram(int tty, const char* ttyName, const JobSettings& job, char** argv,
                                char** envp) {
  if (job.sessionLeader) {
    // A session of its own, with the terminal as its controlling terminal.
    ::setsid();
    tty = ::open(ttyName, O_RDWR);
    if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0) ::_exit(125);
  } else {
    ::setpgid(0, 0);
    // Into the foreground, as a shell puts a job there; SIGTTOU is still
    // ignored from the shell, which lets a background process do this.
    ::tcsetpgrp(tty, ::getpid());
  }
  // Nothing of the test's or the shell's signal set-up may leak into the
  // program: it must cope with a plain process.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (int number = 1; number < NSIG; ++number) ::sigaction(number, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // The crash scenarios would leave core files about.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  if (job.fileSizeLimit) {
    const rlimit limit{*job.fileSizeLimit, *job.fileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);
  }
  ::dup2(tty, 0);
  ::dup2(tty, 1);
  ::dup2(tty, 2);
  ::close_range(3, ~0U, 0);
  if (::chdir(job.folder.c_str()) != 0) ::_exit(126);
  ::execve(argv[0], argv, envp);
  ::_exit(127);
}

// Runs in the stand-in shell: leads the session, starts the program as a
// foreground job, and reports on it until it ends.
[[noreturn]] void becomeShell(const std::string& ttyName, int report, const JobSettings& job,
                              char** argv, char** envp) {
  // Our copies of the terminal's master and slave must go: a master still
  // open here would keep the terminal alive after the test closes its own.
  // Only the report pipe stays.
  if (report > 0) ::close_range(0, static_cast<unsigned>(report - 1), 0);
  ::close_range(static_cast<unsigned>(report + 1), ~0U, 0);
  ::setsid();
  int tty = -1;
  if (!job.sessionLeader) {
    tty = ::open(ttyName.c_str(), O_RDWR);
    if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0) ::_exit(125);
  }
  // A shell outlives what happens to its jobs: the hang-up of a closed
  // terminal, and the keys that stop or interrupt the foreground.
  for (int number : {SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU}) ::signal(number, SIG_IGN);
  const pid_t program = ::fork();
  if (program < 0) ::_exit(124);
  if (program == 0) becomeProgram(tty, ttyName.c_str(), job, argv, envp);
  if (!job.sessionLeader) {
    ::setpgid(program, program);
    ::tcsetpgrp(tty, program);
    ::close(tty);
  }
  writeRecord(report, JobEvent::Started, program);
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(program, &status, WUNTRACED | WCONTINUED);
    if (got < 0) {
      if (errno == EINTR) continue;
      ::_exit(123);
    }
    if (WIFSTOPPED(status)) {
      writeRecord(report, JobEvent::Stopped, WSTOPSIG(status));
    } else if (WIFCONTINUED(status)) {
      writeRecord(report, JobEvent::Continued, 0);
    } else {
      writeRecord(report, JobEvent::Ended, status);
      ::_exit(0);
    }
  }
}

}  // namespace

pid_t startForegroundJob(const std::string& ttyName, int reportFd, const JobSettings& job) {
  // Everything the children need is made before fork: after it, system calls only.
  std::vector<std::string> arguments = {job.binary};
  std::vector<std::string> environment = job.environment;
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);
  const pid_t shell = ::fork();
  if (shell < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (shell == 0) becomeShell(ttyName, reportFd, job, argv.data(), envp.data());
  return shell;
}

std::vector<JobReport> takeReports(std::string& pending) {
  std::vector<JobReport> reports;
  while (pending.size() >= sizeof(JobReport)) {
    JobReport report{};
    std::memcpy(&report, pending.data(), sizeof report);
    pending.erase(0, sizeof report);
    reports.push_back(report);
  }
  return reports;
}

}  // namespace e2e
