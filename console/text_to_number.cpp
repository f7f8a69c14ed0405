// SPDX-License-Identifier: MIT
// Reading the number a typed text spells, the way quantities are read from
// what the user keyed in: as much of a number as the text starts with, and
// 0 when it starts with none. Nothing here ever fails.
#include "console/text_to_number.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace console {
namespace {

// Exponent digits beyond this change nothing: the value has long since
// left the double range, in either direction.
constexpr long long kExponentLimit = 100000;

bool isSkippedBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

char toCapital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int hexDigitValue(char c) {
  if (isDecimalDigit(c)) return c - '0';
  const char capital = toCapital(c);
  if (capital >= 'A' && capital <= 'F') return capital - 'A' + 10;
  return -1;
}

// The double is held at the largest single of its sign rather than left to
// become infinity (which no program could print or compute with), and a
// negative zero comes back as plain zero.
float storeAsSingle(double value) {
  constexpr double largest = std::numeric_limits<float>::max();
  if (value > largest) return std::numeric_limits<float>::max();
  if (value < -largest) return -std::numeric_limits<float>::max();
  const auto single = static_cast<float>(value);
  return single == 0.0f ? 0.0f : single;
}

// 16-bit patterns read as signed: &HFFFF is -1.
float asSigned16(unsigned pattern) {
  const auto value = static_cast<int>(pattern);
  return static_cast<float>(pattern >= 0x8000u ? value - 0x10000 : value);
}

// "&H" with up to four hex digits; no blanks are skipped here.
float readHexadecimal(std::string_view digits) {
  unsigned pattern = 0;
  for (std::size_t i = 0; i < digits.size() && i < 4 && hexDigitValue(digits[i]) >= 0; ++i) {
    pattern = pattern * 16 + static_cast<unsigned>(hexDigitValue(digits[i]));
  }
  return asSigned16(pattern);
}

// "&O" or a bare "&" with octal digits, read while the value still fits in
// 16 bits (so &O177777 is -1 and a seventh digit ends the number).
float readOctal(std::string_view digits) {
  unsigned pattern = 0;
  for (char c : digits) {
    if (c < '0' || c > '7') break;
    const unsigned next = pattern * 8 + static_cast<unsigned>(c - '0');
    if (next > 0xFFFFu) break;
    pattern = next;
  }
  return asSigned16(pattern);
}

// A decimal number: blanks skipped anywhere, one leading sign, digits with
// at most one point, then an exponent after E or D. The digits and the
// exponent are handed to strtod as "DIGITSeN", without a point, so that the
// result is the correctly rounded double whatever the C locale's decimal
// point is.
float readDecimal(std::string_view text) {
  std::size_t pos = 0;
  const auto skipBlanks = [&] {
    while (pos < text.size() && isSkippedBlank(text[pos])) ++pos;
  };
  const auto takeSign = [&] {
    bool negative = false;
    skipBlanks();
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negative = text[pos] == '-';
      ++pos;
    }
    return negative;
  };

  const bool negative = takeSign();
  std::string digits;
  long long pointShift = 0;  // digits seen after the point
  bool seenPoint = false;
  for (skipBlanks(); pos < text.size(); ++pos, skipBlanks()) {
    const char c = text[pos];
    if (isDecimalDigit(c)) {
      // Leading zeros carry no value; dropping them keeps the text short.
      if (!digits.empty() || c != '0') digits += c;
      if (seenPoint) ++pointShift;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return 0.0f;  // no digits, or only zeros

  long long exponent = 0;
  if (pos < text.size() && (toCapital(text[pos]) == 'E' || toCapital(text[pos]) == 'D')) {
    ++pos;
    const bool negativeExponent = takeSign();
    for (skipBlanks(); pos < text.size() && isDecimalDigit(text[pos]); ++pos, skipBlanks()) {
      if (exponent < kExponentLimit) exponent = exponent * 10 + (text[pos] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }

  const std::string spelled = digits + 'e' + std::to_string(exponent - pointShift);
  // Overflow gives HUGE_VAL and underflow a tiny value or zero: both are
  // what storeAsSingle expects, so errno needs no look.
  const double magnitude = std::strtod(spelled.c_str(), nullptr);
  return storeAsSingle(negative ? -magnitude : magnitude);
}

}  // namespace

float textToNumber(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && isSkippedBlank(text[start])) ++start;
  if (start < text.size() && text[start] == '&') {
    const std::string_view rest = text.substr(start + 1);
    if (!rest.empty() && toCapital(rest[0]) == 'H') return readHexadecimal(rest.substr(1));
    if (!rest.empty() && toCapital(rest[0]) == 'O') return readOctal(rest.substr(1));
    return readOctal(rest);
  }
  return readDecimal(text);
}

}  // namespace console
