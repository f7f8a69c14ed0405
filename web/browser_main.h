// SPDX-License-Identifier: MIT
// The frame around a whole program run in the browser: the back end made,
// the program run, and its end (or failure report) shown on the page.
#pragma once

namespace console {
class Console;
}

namespace web {

// Runs `program` on the page. Returns the exit code: 0 for a normal end, 1
// after a failure report.
int runInBrowser(const char* programName, void (*program)(console::Console&));

}  // namespace web
