// SPDX-License-Identifier: MIT
// A scenario step whose screen never came: the rest of the scenario would
// only pile up confusing failures, so the step throws, screen included.
#pragma once

#include <string_view>

namespace e2e {

class PtyProgram;

void require(bool ok, const PtyProgram& program, std::string_view what);

}  // namespace e2e
