// SPDX-License-Identifier: MIT
#include "key_flood.h"

#include <array>
#include <random>
#include <string_view>

#include "virtual_screen.h"

namespace e2e {

namespace {

constexpr std::array<std::string_view, 30> kKeys = {
    "\x1b[A",   "\x1b[B",   "\x1b[C",   "\x1b[D",    "\x1bOA",    "\x1bOB", "\x1b[H",  "\x1b[F",
    "\x1b[2~",  "\x1b[3~",  "\x1b[5~",  "\x1b[6~",   "\x1bOP",    "\x1bOQ", "\x1bOR",  "\x1bOS",
    "\x1b[15~", "\x1b[17~", "\x1b[24~", "\x1b[1;5A", "\x1b[5;2~", "\x1b[Z", "\x1b[[A", "\x1b[[B",
    "\x1bOq",   "\x1bOM",   "\x1b[11~", "\x1b[12~",  "\x1b[6$",   "\x1b[2^"};

class Flood {
 public:
  explicit Flood(std::uint32_t seed) : random_(seed) {}

  std::string piece() {
    const int kind = between(0, 99);
    if (kind < 30) return std::string(1, static_cast<char>(between(0x20, 0x7E)));
    if (kind < 38) return control();
    if (kind < 46) return std::string(1, static_cast<char>(between(0x80, 0xFF)));
    if (kind < 54) return utf8(character());
    if (kind < 72) return csi();
    if (kind < 78) return ss3();
    if (kind < 88)
      return std::string(kKeys[static_cast<std::size_t>(between(0, kKeys.size() - 1))]);
    if (kind < 93) return alt();
    if (kind < 96) return "\x1b]0;" + printable(between(0, 12)) + "\a";
    if (kind < 98) return mouse();
    return longSequence();
  }

 private:
  std::mt19937 random_;

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  int between(int low, std::size_t high) { return between(low, static_cast<int>(high)); }

  std::string printable(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(between(0x20, 0x7E));
    return text;
  }

  std::string control() {
    for (;;) {
      const int byte = between(0, 0x20);
      const int code = byte == 0x20 ? 0x7F : byte;
      if (code == 0x03 || code == 0x1A || code == 0x1C || code == 0x1B) continue;
      return std::string(1, static_cast<char>(code));
    }
  }

  char32_t character() {
    switch (between(0, 3)) {
      case 0:
        return static_cast<char32_t>(between(0xA0, 0x7FF));
      case 1:
        return static_cast<char32_t>(between(0x2500, 0x25FF));  // box drawing and blocks
      case 2:
        return static_cast<char32_t>(between(0x3000, 0xD7FF));
      default:
        return static_cast<char32_t>(between(0x1F300, 0x1FAFF));
    }
  }

  std::string csi() {
    std::string sequence = "\x1b[";
    const std::string_view parameters = "0123456789;:<=>?";
    for (int i = between(0, 8); i > 0; --i) {
      sequence += parameters[static_cast<std::size_t>(between(0, parameters.size() - 1))];
    }
    for (int i = between(0, 3) == 0 ? between(1, 2) : 0; i > 0; --i) {
      sequence += static_cast<char>(between(0x20, 0x2F));
    }
    sequence += static_cast<char>(between(0x40, 0x7E));
    return sequence;
  }

  std::string ss3() {
    std::string sequence = "\x1bO";
    if (between(0, 4) == 0) sequence += "1;" + std::to_string(between(2, 8));
    sequence += static_cast<char>(between(0x40, 0x7E));
    return sequence;
  }

  std::string alt() {
    for (;;) {
      const char next = static_cast<char>(between(0x20, 0x7E));
      if (next == '[' || next == 'O') continue;
      return std::string("\x1b") + next;
    }
  }

  std::string mouse() {
    std::string report = "\x1b[M";
    for (int i = 0; i < 3; ++i) report += static_cast<char>(between(0x20, 0xFF));
    return report;
  }

  // Longer than any key sequence: a decoder must give it up, not hold it.
  std::string longSequence() {
    std::string sequence = "\x1b[";
    for (int i = between(70, 200); i > 0; --i) sequence += static_cast<char>(between('0', ';'));
    sequence += 'm';
    return sequence;
  }
};

}  // namespace

std::vector<std::string> keyFlood(std::uint32_t seed, std::size_t items, std::size_t chunkBytes) {
  Flood flood(seed);
  std::vector<std::string> chunks(1);
  for (std::size_t item = 0; item < items; ++item) {
    const std::string piece = flood.piece();
    if (!chunks.back().empty() && chunks.back().size() + piece.size() > chunkBytes) {
      chunks.emplace_back();
    }
    chunks.back() += piece;
  }
  return chunks;
}

}  // namespace e2e
