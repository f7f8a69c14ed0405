#include "web/browser_backend.h"

#include <optional>

#include "console/failure.h"
#include "web/memory_files.h"
#include "web/page_bridge.h"

namespace web {

namespace {
// Autowrap off, so the bottom-right cell can be written without scrolling,
// and the cursor hidden until a line editor shows it; the renderer assumes
// both, as on a real terminal. Mouse reports on, in SGR form: the widget
// then sends clicks and taps through the same key path as the terminal's.
constexpr std::string_view kSetUp = "\x1b[?7l\x1b[?25l\x1b[?1000h\x1b[?1006h";
}  // namespace

BrowserBackend::BrowserBackend() : setUp_(kSetUp) {
  // The widget erases in the current background colour, as xterm does.
  renderer_.setEraseCharacters(true);
}

void BrowserBackend::present(const console::Frame& frame) {
  // The page's theme holds the VGA colours, so the 16 standard colours
  // show exactly and cost fewer bytes than 24-bit ones. The set-up goes
  // with the first frame: one hand-over per frame.
  std::string bytes = std::move(setUp_);
  setUp_.clear();
  bytes += renderer_.render(frame, false);
  if (!bytes.empty()) page::write(bytes);
}

void BrowserBackend::decode(const std::string& chunk) {
  for (console::KeyCode& key : decoder_.decode(chunk)) keys_.push_back(std::move(key));
}

console::KeyCode BrowserBackend::readKey(bool wait) {
  // Whatever came meanwhile is taken first, so keys keep their order.
  while (std::optional<std::string> chunk = page::takeInput()) decode(*chunk);
  // A chunk may hold no key at all (a mouse report, an unknown sequence).
  while (keys_.empty() && wait) decode(page::nextInput());
  if (keys_.empty()) return {};
  console::KeyCode key = std::move(keys_.front());
  keys_.pop_front();
  return key;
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
