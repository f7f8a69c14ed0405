// SPDX-License-Identifier: MIT
// How a program must leave the terminal, whatever ended it.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "pty_program.h"

namespace e2e {

// The program ends within `timeout` by exiting (not killed by a signal)
// with one of `codes`, and leaves the terminal as it found it: the raw
// stream ends with the cursor shown and the alternate screen left, the
// emulator shows the normal screen with a visible cursor, and the line
// discipline echoes and edits lines again.
::testing::AssertionResult endsRestored(PtyProgram& program, Millis timeout,
                                        const std::set<int>& codes = {0});

// The terminal is given back (as above), without asking how or whether the
// program ended: for a program that is stopped.
::testing::AssertionResult terminalHandedBack(const PtyProgram& program);

}  // namespace e2e
