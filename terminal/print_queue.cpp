// SPDX-License-Identifier: MIT
#include "terminal/print_queue.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/failure.h"
#include "terminal/print_job_options.h"
#include "terminal/write_all.h"

// Declared by <unistd.h> on glibc only, and there only as an extension.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace console {

namespace {

constexpr const char* kSpoolFile = "lpt1.txt";

// The environment with LC_ALL=C, so that lpstat answers in words we can read.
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

int waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a program found on PATH, never through a shell, with its standard
// input from /dev/null and, when `output` is given, its standard output
// captured. Returns the exit status, or -1 when it could not run.
int run(std::vector<std::string> arguments, std::string* output) {
  int pipeFds[2] = {-1, -1};
  if (output != nullptr && ::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (output != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto environment = plainLocaleEnvironment();
  auto argv = pointers(arguments);
  auto envp = pointers(environment);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (output != nullptr) ::close(pipeFds[1]);
  if (spawned != 0) {
    if (output != nullptr) ::close(pipeFds[0]);
    return -1;
  }
  if (output != nullptr) {
    char buffer[512];
    for (;;) {
      const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      output->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
  }
  return waitFor(child);
}

void appendToSpoolFile(std::string_view bytes) {
  const int fd = ::open(kSpoolFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw Failure(message::kDeviceFault);
  const bool written = writeAll(fd, bytes);
  if (::close(fd) != 0 || !written) throw Failure(message::kDeviceFault);
}

void submitToQueue(std::string_view bytes, std::string_view title) {
  // lp may exit before it has read a pipe, so the job travels as a file.
  const char* directory = std::getenv("TMPDIR");
  std::string path = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
                     "/printout-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) throw Failure(message::kDeviceFault);
  const bool written = writeAll(fd, bytes);
  if (::close(fd) != 0 || !written) {
    ::unlink(path.c_str());
    throw Failure(message::kDeviceFault);
  }
  const int status = run(lpCommand(title, path), nullptr);
  ::unlink(path.c_str());
  if (status != 0) throw Failure(message::kDeviceFault);
}

}  // namespace

std::optional<std::string> parseDefaultDestination(std::string_view lpstatOutput) {
  constexpr std::string_view kPrefix = "system default destination: ";
  const auto at = lpstatOutput.find(kPrefix);
  if (at == std::string_view::npos) return std::nullopt;
  auto rest = lpstatOutput.substr(at + kPrefix.size());
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}

void submitPrintJob(std::string_view bytes, std::string_view title) {
  // lpstat exits 0 even when there is no destination: only its words tell.
  std::string answer;
  const int status = run({"lpstat", "-d"}, &answer);
  if (status >= 0 && parseDefaultDestination(answer)) {
    submitToQueue(bytes, title);
  } else {
    appendToSpoolFile(bytes);
  }
}

}  // namespace console
