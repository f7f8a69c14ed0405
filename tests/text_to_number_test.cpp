// SPDX-License-Identifier: MIT
// Text to number: what a typed text reads as, decimal, hexadecimal and
// octal, with the rounding through double to single.
#include "console/text_to_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct TextCase {
  std::string text;
  float expected;
};

std::string visible(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\t')
      shown += "<TAB>";
    else if (c == '\n')
      shown += "<LF>";
    else if (c == '\r')
      shown += "<CR>";
    else
      shown += c;
  }
  return shown;
}

void expectAll(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + visible(c.text) + "\"");
    const float value = console::textToNumber(c.text);
    EXPECT_EQ(value, c.expected);
    // Zero is always plain zero: a negative zero would print as "-0".
    if (value == 0.0f) {
      EXPECT_FALSE(std::signbit(value));
    }
  }
}

constexpr float kLargest = std::numeric_limits<float>::max();

// Every row of the worked table.
TEST(TextToNumber, WorkedCases) {
  expectAll({
      {"12", 12.0f},
      {"2x5", 2.0f},
      {"1E2", 100.0f},
      {" 7", 7.0f},
      {"", 0.0f},
      {"1.5.3", 1.5f},
      {"+-3", 0.0f},
      {"--1", 0.0f},
      {"- 3", -3.0f},
      {"1e", 1.0f},
      {"1e+", 1.0f},
      {"1e-", 1.0f},
      {"1e-2", 0.01f},
      {"1D2", 100.0f},
      {"1d2", 100.0f},
      {"9D4", 90000.0f},
      {".5", 0.5f},
      {"-.5", -0.5f},
      {".", 0.0f},
      {"1 2 3", 123.0f},
      {"1\t2", 12.0f},
      {"1\n2", 12.0f},
      {"1\r2", 12.0f},
      {"  -  1.5E 2", -150.0f},
      {"&H", 0.0f},
      {"&H 1F", 0.0f},
      {"&HFFFF", -1.0f},
      {"&H7FFF", 32767.0f},
      {"&hff", 255.0f},
      {"&O17", 15.0f},
      {"&17", 15.0f},
      {"&o70", 56.0f},
      {"123456789", 123456792.0f},
      {"1.0000000596046448", 1.0f},
      {"12%", 12.0f},
      {"1,000", 1.0f},
      {"$5", 0.0f},
      {"abc", 0.0f},
      {"E5", 0.0f},
      {"-0", 0.0f},
      {"9E9", 8999999488.0f},
      {"1e39", kLargest},
  });
}

// The edge cases listed with the description of text to number.
TEST(TextToNumber, DocumentedExamples) {
  expectAll({
      {"12", 12.0f},
      {"2x5", 2.0f},
      {"1E2", 100.0f},
      {" 7", 7.0f},
      {"", 0.0f},
  });
}

TEST(TextToNumber, DecimalNumbers) {
  expectAll({
      {"+5", 5.0f},
      {"\t\r\n 42", 42.0f},  // every skipped blank also leads
      {"1-2", 1.0f},         // a sign after the digits ends the number
      {"007", 7.0f},
      {"0.05", 0.05f},  // zeros after the point still count as places
      {"5.", 5.0f},
      {"1.5e1.5", 15.0f},  // the exponent takes no point
      {"1e2e3", 100.0f},
      {"1E+ 2", 100.0f},  // blanks skipped within the exponent too
      {"1e- 2", 0.01f},
      {"1e+-2", 1.0f},  // a second sign ends the exponent
      {"2.5d-1", 0.25f},
      {"-1e39", -kLargest},  // held at the largest single of its sign
      {"1e99999999999999999999", kLargest},
      {"1e-50", 0.0f},
      {"-1e-50", 0.0f},
      {"0.000", 0.0f},
      {"340282356779733661637539395458142568447", kLargest},  // just above the largest
      {"3.4028234663852886e38", kLargest},
      {std::string(300, '0') + "25", 25.0f},
      {"0." + std::string(300, '0') + "1e305", 1e4f},
      {"1" + std::string(400, '0') + "e-400", 1.0f},
  });
}

TEST(TextToNumber, HexadecimalAndOctal) {
  expectAll({
      {"  &H10", 16.0f},  // blanks before the ampersand are skipped
      {"&H8000", -32768.0f},
      {"&H12345", 4660.0f},  // four hex digits at most
      {"&Hff G", 255.0f},
      {"&H1 2", 1.0f},  // no blanks skipped inside these forms
      {"&O", 0.0f},
      {"&", 0.0f},
      {"&O177777", -1.0f},
      {"&O100000", -32768.0f},
      {"&O200000", 8192.0f},  // a digit that would pass 16 bits ends the number
      {"&18", 1.0f},          // 8 is no octal digit
      {"&O 7", 0.0f},
      {"-&H10", 0.0f},  // a sign does not lead into these forms
      {"&X1", 0.0f},
  });
}

}  // namespace
