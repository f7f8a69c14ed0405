// SPDX-License-Identifier: MIT
#include "output_checks.h"

#include <cstdio>

namespace e2e {

namespace {

constexpr char kEsc = '\x1b';

unsigned byteAt(std::string_view bytes, std::size_t index) {
  return static_cast<unsigned char>(bytes[index]);
}

std::string where(std::string_view output, std::size_t at, const char* what) {
  char head[96];
  std::snprintf(head, sizeof head, "%s (byte 0x%02X) at offset %zu, after: ", what,
                byteAt(output, at), at);
  const std::size_t from = at > 24 ? at - 24 : 0;
  std::string context;
  for (std::size_t i = from; i < at; ++i) {
    const unsigned b = byteAt(output, i);
    if (b < 0x20 || b == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
      context += escaped;
    } else {
      context += static_cast<char>(b);
    }
  }
  return head + context;
}

// Length of the escape sequence at `at` (which holds ESC), or 0 when it is
// malformed. An unfinished one at the very end counts as whole: the rest
// may still be on its way.
std::size_t escapeLength(std::string_view out, std::size_t at) {
  std::size_t i = at + 1;
  if (i >= out.size()) return out.size() - at;
  const unsigned kind = byteAt(out, i++);
  if (kind == '[') {
    while (i < out.size() && byteAt(out, i) >= 0x30 && byteAt(out, i) <= 0x3F) ++i;
    while (i < out.size() && byteAt(out, i) >= 0x20 && byteAt(out, i) <= 0x2F) ++i;
    if (i >= out.size()) return out.size() - at;
    const unsigned finalByte = byteAt(out, i);
    return finalByte >= 0x40 && finalByte <= 0x7E ? i + 1 - at : 0;
  }
  if (kind == ']' || kind == 'P') {
    // A string, ended by BEL (OSC only) or ESC backslash.
    for (; i < out.size(); ++i) {
      if (kind == ']' && out[i] == '\a') return i + 1 - at;
      if (out[i] == kEsc && i + 1 < out.size() && out[i + 1] == '\\') return i + 2 - at;
    }
    return out.size() - at;
  }
  while (kind >= 0x20 && kind <= 0x2F && i < out.size() && byteAt(out, i) >= 0x20 &&
         byteAt(out, i) <= 0x2F) {
    ++i;
  }
  if (kind >= 0x20 && kind <= 0x2F) {
    if (i >= out.size()) return out.size() - at;
    const unsigned finalByte = byteAt(out, i);
    return finalByte >= 0x30 && finalByte <= 0x7E ? i + 1 - at : 0;
  }
  return kind >= 0x30 && kind <= 0x7E ? 2 : 0;
}

// Length and value of the UTF-8 character at `at`, or length 0 when the
// bytes are not well-formed UTF-8.
std::size_t utf8Length(std::string_view out, std::size_t at, char32_t& character) {
  const unsigned lead = byteAt(out, at);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > out.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned next = byteAt(out, at + i);
    if ((next & 0xC0) != 0x80) return 0;
    character = (character << 6) | (next & 0x3F);
  }
  const bool overlong = (length == 3 && character < 0x800) || (length == 4 && character < 0x10000);
  const bool surrogate = character >= 0xD800 && character < 0xE000;
  return overlong || surrogate || character > 0x10FFFF ? 0 : length;
}

}  // namespace

std::string strayControl(std::string_view output, bool bellAllowed) {
  std::size_t at = 0;
  while (at < output.size()) {
    const unsigned byte = byteAt(output, at);
    if (byte == static_cast<unsigned char>(kEsc)) {
      const std::size_t length = escapeLength(output, at);
      if (length == 0) return where(output, at, "malformed escape sequence");
      at += length;
    } else if (byte == '\a' && bellAllowed) {
      ++at;
    } else if (byte < 0x20 || byte == 0x7F) {
      return where(output, at, "raw control byte");
    } else if (byte < 0x80) {
      ++at;
    } else {
      char32_t character = 0;
      const std::size_t length = utf8Length(output, at, character);
      if (length == 0) return where(output, at, "malformed UTF-8");
      if (character >= 0x80 && character < 0xA0) return where(output, at, "C1 control character");
      at += length;
    }
  }
  return {};
}

bool endsRestored(std::string_view output) {
  const std::size_t left = output.rfind("\x1b[?1049l");
  const std::size_t entered = output.rfind("\x1b[?1049h");
  const std::size_t shown = output.rfind("\x1b[?25h");
  const std::size_t hidden = output.rfind("\x1b[?25l");
  if (left == std::string_view::npos || shown == std::string_view::npos) return false;
  if (entered != std::string_view::npos && entered > left) return false;
  if (hidden != std::string_view::npos && hidden > shown) return false;
  // Nothing may be drawn on the user's own screen afterwards.
  return output.find(kEsc, left + 1) == std::string_view::npos;
}

std::size_t occurrences(std::string_view haystack, std::string_view needle) {
  std::size_t count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

}  // namespace e2e
