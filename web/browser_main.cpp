// SPDX-License-Identifier: MIT
#include "web/browser_main.h"

#include <string>

#include "console/console.h"
#include "console/program_run.h"
#include "web/browser_backend.h"
#include "web/page_bridge.h"

namespace web {

int runInBrowser(const char* programName, void (*program)(console::Console&)) {
  const console::RunEnd end = console::runCaught([program] {
    BrowserBackend backend;
    console::Console console(backend);
    program(console);
  });
  page::ended(console::exitStatusOf(end, 0),
              end.failure ? console::failureLine(programName, *end.failure) : std::string());
  return console::exitStatusOf(end, 0);
}

}  // namespace web
