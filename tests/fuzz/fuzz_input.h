// SPDX-License-Identifier: MIT
// Turns a fuzzer's bytes into the choices a target makes: small numbers,
// flags and byte strings, read from the front. When the bytes run out every
// read gives zero, so any input, even an empty one, is a valid script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return position_ >= size_; }
  std::size_t remaining() const { return empty() ? 0 : size_ - position_; }

  std::uint8_t byte() { return empty() ? 0 : data_[position_++]; }

  std::uint32_t u32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | byte();
    return value;
  }

  // A number from `low` to `high` inclusive, from as few bytes as needed.
  std::uint32_t inRange(std::uint32_t low, std::uint32_t high) {
    const std::uint32_t span = high - low;
    std::uint32_t value = byte();
    if (span > 0xFF) value = (value << 8) | byte();
    if (span > 0xFFFF) value = (value << 16) | (std::uint32_t{byte()} << 8) | byte();
    return span == 0xFFFFFFFFu ? value : low + value % (span + 1);
  }

  bool flag() { return (byte() & 1) != 0; }

  // Up to `count` bytes, fewer at the end of the input.
  std::string bytes(std::size_t count) {
    const std::size_t taken = count < remaining() ? count : remaining();
    std::string text(reinterpret_cast<const char*>(data_ + position_), taken);
    position_ += taken;
    return text;
  }

  std::string rest() { return bytes(remaining()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// Bytes as a C++ string literal, for the regression test a finding becomes.
inline std::string literal(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "\"";
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F && c != '"' && c != '\\' && c != '?') {
      text += c;
    } else {
      // Each escape closes the literal, so a following hex digit cannot
      // run on into it.
      text += "\\x";
      text += kHex[code >> 4];
      text += kHex[code & 0xF];
      text += "\" \"";
    }
  }
  return text + "\"";
}

// The input under test, shown when a property breaks.
inline std::string_view& currentInput() {
  static std::string_view input;
  return input;
}

// A broken property: say which, show the input as a literal ready for a
// regression test, and abort, so that libFuzzer keeps it as a crash.
inline void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\ninput: %s\n", property,
               literal(currentInput()).c_str());
  std::abort();
}

// Call first in every target.
inline FuzzInput start(const std::uint8_t* data, std::size_t size) {
  currentInput() = std::string_view(reinterpret_cast<const char*>(data), size);
  return FuzzInput(data, size);
}

}  // namespace fuzz
