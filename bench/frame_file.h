// SPDX-License-Identifier: MIT
// A recorded sequence of screens, as the harness hands it to the ncurses
// peer: the peer shows frame 0 at start and frame k after the k-th key.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace bench {

// Writes the frames to `path`; throws std::runtime_error when it cannot.
void writeFrames(const std::string& path, const std::vector<console::Frame>& frames);

// Reads what writeFrames() wrote; throws std::runtime_error on a short or
// foreign file.
std::vector<console::Frame> readFrames(const std::string& path);

}  // namespace bench
