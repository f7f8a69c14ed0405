// SPDX-License-Identifier: MIT
#include "web/browser_main.h"

#include <optional>
#include <string>

#include "console/console.h"
#include "web/browser_backend.h"
#include "web/page_bridge.h"

namespace web {

int runInBrowser(const char* programName, void (*program)(console::Console&)) {
  std::optional<std::string> failure;
  try {
    BrowserBackend backend;
    console::Console console(backend);
    program(console);
  } catch (const console::Failure& error) {
    failure = error.what();
  } catch (const console::InputClosed&) {
    // The page stopped giving input: a quiet end.
  }
  if (failure) {
    page::ended(1, *failure + " in " + programName);
    return 1;
  }
  page::ended(0, {});
  return 0;
}

}  // namespace web
