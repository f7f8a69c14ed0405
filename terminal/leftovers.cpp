// SPDX-License-Identifier: MIT
#include "terminal/leftovers.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace console::leftovers {

namespace {

volatile std::sig_atomic_t gHelperGroup = 0;
// The path is copied while `gHasTemporaryFile` is 0, so a handler never
// reads it half written.
volatile std::sig_atomic_t gHasTemporaryFile = 0;
char gTemporaryFile[4096];

}  // namespace

void setHelperGroup(pid_t group) noexcept { gHelperGroup = static_cast<std::sig_atomic_t>(group); }

void setTemporaryFile(const char* path) noexcept {
  gHasTemporaryFile = 0;
  if (path == nullptr) return;
  const std::size_t length = std::strlen(path);
  if (length >= sizeof gTemporaryFile) return;
  std::memcpy(gTemporaryFile, path, length + 1);
  gHasTemporaryFile = 1;
}

void cleanUpNow() noexcept {
  if (const pid_t group = gHelperGroup; group > 0) {
    gHelperGroup = 0;
    ::kill(-group, SIGKILL);
  }
  if (gHasTemporaryFile != 0) {
    gHasTemporaryFile = 0;
    ::unlink(gTemporaryFile);
  }
}

}  // namespace console::leftovers
