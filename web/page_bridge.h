// SPDX-License-Identifier: MIT
// The page around the program, as the browser back end sees it: the text
// screen, the input queue, the clock, printing and downloads.
// Each call goes to the page's script (console-page.js).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace web::page {

// Hands the page a screen update (see screen_update.h), which it shows on
// its next animation frame.
void showScreen(const std::vector<std::uint16_t>& update);
// The next input event (see browser_input.h): a key, text, the pointer, a
// button of the page. The program sleeps until one comes: the page
// resolves a promise on its input, and nothing polls meanwhile.
std::string nextInput();
// An input event that is already waiting, if any, without waiting.
std::optional<std::string> takeInput();
console::Date today();
void beep();
// Opens the browser's print dialog on the printout laid out as on paper,
// with `title` as the page's title while it prints (a saved PDF's name).
// Never throws: a closed dialog or a failure leaves the program as it was.
void print(std::string_view printout, std::string_view title);
// Offers `contents` as a download named `name`. Never throws.
void download(const std::string& name, std::string_view contents);
// What leaving the page now would lose, or "": the page asks before it goes.
void setWorkAtRisk(std::string_view what);
// A line for the user under the screen, such as a failure to save.
void notice(std::string_view text);
// The program has ended; `report` says why when it failed.
void ended(int exitCode, std::string_view report);

}  // namespace web::page
