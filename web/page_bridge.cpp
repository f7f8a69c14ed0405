// SPDX-License-Identifier: MIT
#include "web/page_bridge.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

// The page's side: globalThis.consolePage, set up by console-page.js before
// the program starts. Bytes cross as (pointer, length) pairs; text that
// comes back is a malloc'ed block holding its length (4 bytes) and then its
// UTF-8 bytes, freed by the caller.

// clang-format off
EM_JS(void, consolePageShowScreen, (const std::uint16_t* numbers, int count), {
  consolePage.showScreen(HEAPU16.slice(numbers >> 1, (numbers >> 1) + count));
});

EM_ASYNC_JS(char*, consolePageNextInput, (), {
  const text = await consolePage.nextInput();
  const bytes = new TextEncoder().encode(text);
  const block = _malloc(4 + bytes.length);
  HEAPU32[block >> 2] = bytes.length;
  HEAPU8.set(bytes, block + 4);
  return block;
});

EM_JS(char*, consolePageTakeInput, (), {
  const text = consolePage.takeInput();
  if (text === null) return 0;
  const bytes = new TextEncoder().encode(text);
  const block = _malloc(4 + bytes.length);
  HEAPU32[block >> 2] = bytes.length;
  HEAPU8.set(bytes, block + 4);
  return block;
});

EM_JS(int, consolePageToday, (), {
  const now = new Date();
  return now.getFullYear() * 10000 + (now.getMonth() + 1) * 100 + now.getDate();
});

EM_JS(void, consolePageBeep, (), { consolePage.beep(); });

EM_JS(void, consolePagePrint, (const char* bytes, int length, const char* title, int titleLength), {
  consolePage.print(HEAPU8.slice(bytes, bytes + length),
                    new TextDecoder().decode(HEAPU8.slice(title, title + titleLength)));
});

EM_JS(void, consolePageDownload, (const char* name, int nameLength, const char* bytes, int length), {
  consolePage.download(new TextDecoder().decode(HEAPU8.slice(name, name + nameLength)),
                       HEAPU8.slice(bytes, bytes + length));
});

EM_JS(void, consolePageSetWorkAtRisk, (const char* text, int length), {
  consolePage.setWorkAtRisk(new TextDecoder().decode(HEAPU8.slice(text, text + length)));
});

EM_JS(void, consolePageNotice, (const char* text, int length), {
  consolePage.notice(new TextDecoder().decode(HEAPU8.slice(text, text + length)));
});

EM_JS(void, consolePageEnded, (int exitCode, const char* report, int length), {
  consolePage.ended(exitCode, new TextDecoder().decode(HEAPU8.slice(report, report + length)));
});
// clang-format on

namespace web::page {

namespace {

int lengthOf(std::string_view bytes) { return static_cast<int>(bytes.size()); }

// Takes over a block made by the page's script.
std::string fromBlock(char* block) {
  std::uint32_t length = 0;
  for (int i = 3; i >= 0; --i) {
    length = (length << 8U) | static_cast<unsigned char>(block[i]);
  }
  std::string text(block + 4, length);
  std::free(block);
  return text;
}

}  // namespace

void showScreen(const std::vector<std::uint16_t>& update) {
  consolePageShowScreen(update.data(), static_cast<int>(update.size()));
}

std::string nextInput() { return fromBlock(consolePageNextInput()); }

std::optional<std::string> takeInput() {
  char* block = consolePageTakeInput();
  if (block == nullptr) return std::nullopt;
  return fromBlock(block);
}

console::Date today() {
  const int packed = consolePageToday();
  return console::Date{packed / 10000, packed / 100 % 100, packed % 100};
}

void beep() { consolePageBeep(); }

void print(std::string_view printout, std::string_view title) {
  consolePagePrint(printout.data(), lengthOf(printout), title.data(), lengthOf(title));
}

void download(const std::string& name, std::string_view contents) {
  consolePageDownload(name.data(), lengthOf(name), contents.data(), lengthOf(contents));
}

void setWorkAtRisk(std::string_view what) { consolePageSetWorkAtRisk(what.data(), lengthOf(what)); }

void notice(std::string_view text) { consolePageNotice(text.data(), lengthOf(text)); }

void ended(int exitCode, std::string_view report) {
  consolePageEnded(exitCode, report.data(), lengthOf(report));
}

}  // namespace web::page
