// SPDX-License-Identifier: MIT
// What a dying process must still clean up after itself: the process group
// of a helper it started (lp, lpstat) and the temporary file that helper
// was given. Recorded while they exist, so that a way out that does not
// unwind (a second ending signal, a crash) can still end the helper and
// remove the file, with async-signal-safe calls only.
#pragma once

#include <sys/types.h>

namespace console::leftovers {

// The helper's process group, or 0 for none.
void setHelperGroup(pid_t group) noexcept;
// The temporary file's path (nullptr for none). Paths longer than the room
// kept for them are not recorded; the normal ways out still remove them.
void setTemporaryFile(const char* path) noexcept;

// Kills the helper's group and removes the temporary file, if any were
// recorded. Async-signal-safe: kill() and unlink() only.
void cleanUpNow() noexcept;

}  // namespace console::leftovers
