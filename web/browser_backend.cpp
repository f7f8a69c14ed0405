// SPDX-License-Identifier: MIT
#include "web/browser_backend.h"

#include <optional>
#include <vector>

#include "console/failure.h"
#include "web/browser_input.h"
#include "web/memory_files.h"
#include "web/page_bridge.h"
#include "web/screen_update.h"

namespace web {

void BrowserBackend::present(const console::Frame& frame) {
  const std::vector<std::uint16_t> update = screenUpdate(shown_ ? &*shown_ : nullptr, frame);
  shown_ = frame;
  if (!update.empty()) page::showScreen(update);
}

void BrowserBackend::take(const std::string& event) {
  for (console::InputEvent& input : inputOfPageEvent(event)) input_.push_back(std::move(input));
}

std::optional<console::InputEvent> BrowserBackend::readInput(bool wait) {
  // Whatever came meanwhile is taken first, so input keeps its order.
  while (std::optional<std::string> event = page::takeInput()) take(*event);
  // An event may give nothing at all (a key the PC has no code for, a
  // character outside code page 437).
  while (input_.empty() && wait) take(page::nextInput());
  if (input_.empty()) return std::nullopt;
  console::InputEvent input = std::move(input_.front());
  input_.pop_front();
  return input;
}

console::Date BrowserBackend::today() { return page::today(); }

void BrowserBackend::beep() { page::beep(); }

void BrowserBackend::setWorkAtRisk(std::string_view what) { page::setWorkAtRisk(what); }

void BrowserBackend::printJob(std::string_view bytes, std::string_view title) {
  page::print(bytes, title);
}

console::FileInfo BrowserBackend::inspectFile(const std::string& name, bool ignoreCase) {
  return memoryInspectFile(name, ignoreCase);
}

std::string BrowserBackend::readFile(const std::string& name, std::uint64_t offset,
                                     std::size_t length) {
  return memoryReadFile(name, offset, length);
}

void BrowserBackend::replaceFile(const std::string& name, std::string_view contents) {
  // The download is what the user keeps; the copy in memory only lets the
  // program find the file again, as it would on a disk.
  page::download(name, contents);
  try {
    memoryReplaceFile(name, contents);
  } catch (const console::Failure& failure) {
    page::notice(name + " was downloaded, but the page could not keep its own copy: " +
                 failure.what() + ".");
  }
}

void BrowserBackend::deleteFile(const std::string& name) { memoryDeleteFile(name); }

}  // namespace web
