// SPDX-License-Identifier: MIT
// Text to number with any bytes: never a crash, never infinity or NaN (the
// single range is held at its largest value), never a negative zero; and
// where the text is a plain decimal number, the same value as the C
// library's reading of it, stored in single precision.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "console/text_to_number.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// [sign] digits [. digits] [e [sign] digits], with at least one digit in
// the mantissa and no blanks: the form strtod reads the same way.
bool isPlainDecimal(const std::string& text) {
  std::size_t pos = 0;
  auto digits = [&] {
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    return pos - start;
  };
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  std::size_t mantissaDigits = digits();
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    mantissaDigits += digits();
  }
  if (mantissaDigits == 0) return false;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    // Exponents stay short: the reader caps long ones, strtod does not,
    // and past the double range both give the same answer anyway.
    const std::size_t exponentDigits = digits();
    if (exponentDigits == 0 || exponentDigits > 5) return false;
  }
  // Long mantissas are left out too, for the same cap.
  return pos == text.size() && text.size() < 200;
}

float referenceValue(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  constexpr double largest = std::numeric_limits<float>::max();
  if (value > largest) return std::numeric_limits<float>::max();
  if (value < -largest) return -std::numeric_limits<float>::max();
  const auto single = static_cast<float>(value);
  return single == 0.0f ? 0.0f : single;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input = fuzz::start(data, size);
  const std::string text = input.rest();
  const float value = console::textToNumber(text);
  fuzz::require(std::isfinite(value), "the value is finite (held at the largest single)");
  fuzz::require(!(value == 0.0f && std::signbit(value)), "zero has no sign");
  if (isPlainDecimal(text)) {
    fuzz::require(value == referenceValue(text), "a plain decimal reads as the C library reads it");
  }
  return 0;
}
