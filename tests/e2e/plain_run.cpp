// SPDX-License-Identifier: MIT
#include "plain_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <system_error>

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace e2e {

namespace {

std::optional<ExitStatus> reap(pid_t child, bool block) {
  int status = 0;
  pid_t done = 0;
  do {
    done = ::waitpid(child, &status, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done <= 0) return std::nullopt;
  ExitStatus ended;
  ended.exited = WIFEXITED(status);
  ended.code = ended.exited ? WEXITSTATUS(status) : 0;
  ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return ended;
}

}  // namespace

PlainRun runPlain(const std::string& binary, const std::vector<std::string>& arguments,
                  const std::string& folder) {
  int out[2];
  int err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // In `folder`, as a shell started there would run it. The binary's path
  // is made absolute first: a relative one would be looked up in `folder`.
  const std::string absolute = std::filesystem::absolute(binary).string();
  const std::string script = "cd \"$1\" && shift && exec \"$@\"";
  std::vector<std::string> words = {"/bin/sh", "-c", script, "sh", folder, absolute};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, "/bin/sh", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) {
    ::close(out[0]);
    ::close(err[0]);
    throw std::system_error(spawned, std::generic_category(), "posix_spawn");
  }

  PlainRun run;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0 && std::chrono::steady_clock::now() < deadline) {
    if (::poll(fds, 2, 50) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  while (std::chrono::steady_clock::now() < deadline) {
    run.status = reap(child, false);
    if (run.status) return run;
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  reap(child, true);
  return run;
}

}  // namespace e2e
