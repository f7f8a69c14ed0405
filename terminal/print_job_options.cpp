// SPDX-License-Identifier: MIT
#include "terminal/print_job_options.h"

#include <cstdint>

namespace console {

namespace {

// The length of the UTF-8 sequence that starts at `at` and the character
// it encodes; 0 when the bytes there are no valid sequence.
std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& character) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;  // the smallest character that needs this length
  if (lead < 0x80) {
    character = lead;
    return 1;
  }
  if ((lead & 0xE0U) == 0xC0) {
    length = 2, value = lead & 0x1FU, least = 0x80;
  } else if ((lead & 0xF0U) == 0xE0) {
    length = 3, value = lead & 0x0FU, least = 0x800;
  } else if ((lead & 0xF8U) == 0xF0) {
    length = 4, value = lead & 0x07U, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[at + i]);
    if ((next & 0xC0U) != 0x80) return 0;
    value = (value << 6U) | (next & 0x3FU);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  character = value;
  return length;
}

// C0, DEL and C1: what a terminal or a log would take as a command.
bool isControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

}  // namespace

std::string queueJobTitle(std::string_view title) {
  std::string result;
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < title.size() && characters < kMaxJobTitleCharacters) {
    char32_t character = 0;
    const std::size_t length = decodeUtf8(title, at, character);
    if (length == 0) {
      ++at;  // not UTF-8: the byte is left out
      continue;
    }
    const std::string_view sequence = title.substr(at, length);
    at += length;
    if (isControl(character)) continue;
    if (character == ' ' && result.empty()) continue;
    if (result.size() + sequence.size() > kMaxJobTitleBytes) break;
    result += sequence;
    ++characters;
  }
  while (!result.empty() && result.back() == ' ') result.pop_back();
  return result;
}

std::vector<std::string> lpCommand(std::string_view title, const std::string& jobFile) {
  std::vector<std::string> command{"lp", "-o", "document-format=text/plain", "-o", "cpi=12"};
  const auto margin = [&command](const char* side, int points) {
    command.emplace_back("-o");
    command.push_back(std::string("page-") + side + "=" + std::to_string(points));
  };
  margin("left", kPrintoutMargins.left);
  margin("right", kPrintoutMargins.right);
  margin("top", kPrintoutMargins.top);
  margin("bottom", kPrintoutMargins.bottom);
  const std::string name = queueJobTitle(title);
  if (!name.empty()) {
    command.emplace_back("-t");
    command.push_back(name);
  }
  // "--" so that a file name can never be read as an option.
  command.emplace_back("--");
  command.push_back(jobFile);
  return command;
}

}  // namespace console
