// SPDX-License-Identifier: MIT
#include "terminal/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace console {

WriteOutcome writeAll(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{fd, POLLOUT, 0};
      // A descriptor that is gone shows as an error here, and the next
      // write says which.
      if (::poll(&writable, 1, -1) >= 0 || errno == EINTR) continue;
    }
    return {false, written == 0 ? EIO : errno};
  }
  return {};
}

}  // namespace console
