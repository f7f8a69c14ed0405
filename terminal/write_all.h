// SPDX-License-Identifier: MIT
// Writing a whole buffer to a file descriptor.
#pragma once

#include <string_view>

namespace console {

// Writes all of `bytes`, through partial writes and interruptions. False
// on an error, with errno telling which. Only write() is called, so signal
// handlers may use it too.
bool writeAll(int fd, std::string_view bytes) noexcept;

}  // namespace console
