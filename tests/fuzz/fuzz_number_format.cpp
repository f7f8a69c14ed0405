// SPDX-License-Identifier: MIT
// Number templates with any single-precision bit pattern. Any template text
// must be survived with output of bounded length. Through the four
// templates the programs use, the output must have the field's exact width
// (unless it overflows with "%"), read back as the value within the rounding
// to the template's decimal places, and, short of the exponent form, match
// a plain model of the rules character for character.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "console/number_format.h"
#include "console/text_to_number.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr std::string_view kTemplatesInUse[] = {"$##,###.##", "###", "###.##", "#,###.##"};

// Template text from the characters that mean something in a template,
// and some that do not.
std::string randomTemplate(fuzz::FuzzInput& input) {
  static constexpr std::string_view kAlphabet = "####,,..$$aZ E-%";
  std::string text;
  const std::size_t length = input.inRange(0, 40);
  for (std::size_t i = 0; i < length; ++i) text += kAlphabet[input.byte() % kAlphabet.size()];
  return text;
}

// The four templates as fields: literal prefix, integer positions (a comma
// counts as one), thousands grouping, decimal places.
struct Field {
  std::string_view prefix;
  int positions;
  bool grouped;
  int decimals;
};
constexpr Field kFieldsInUse[] = {
    {"$", 6, true, 2}, {"", 3, false, 0}, {"", 3, false, 2}, {"", 5, true, 2}};

std::string withCommas(const std::string& digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The output worked out independently, for values whose digits fit in 64
// bits, written in the field or in full after "%" (not the exponent form).
// A single times 100 has at most 31 significant bits, so it is exact as a
// double, and so is its distance from the whole number below: rounding half
// up on the exact binary value needs nothing more.
std::optional<std::string> expectedOutput(float value, const Field& field) {
  if (!(std::fabs(value) < 1e15f)) return std::nullopt;
  const bool negative = value < 0;
  const double scale = field.decimals == 2 ? 100.0 : 1.0;
  const double scaled = std::fabs(static_cast<double>(value)) * scale;
  double whole = std::floor(scaled);
  if (scaled - whole >= 0.5) whole += 1;
  const auto units = static_cast<std::uint64_t>(whole);
  const auto perUnit = static_cast<std::uint64_t>(scale);
  const std::string sign = negative ? "-" : "";
  std::string integer = std::to_string(units / perUnit);
  if (field.grouped) integer = withCommas(integer);
  std::string fraction;
  if (field.decimals == 2) {
    const std::string cents = std::to_string(units % perUnit);
    fraction = "." + std::string(2 - cents.size(), '0') + cents;
  }
  const auto positions = static_cast<std::size_t>(field.positions);
  const std::size_t needed = sign.size() + integer.size();
  if (needed <= positions) {
    return std::string(field.prefix) + std::string(positions - needed, ' ') + sign + integer +
           fraction;
  }
  if (needed - positions <= 4) return std::string(field.prefix) + "%" + sign + integer + fraction;
  return std::nullopt;
}

int decimalPlaces(std::string_view numberTemplate) {
  const auto point = numberTemplate.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(numberTemplate.size() - point - 1);
}

// What the template writes reads back as the value: "$", "%" and the
// thousands commas taken out, the rest read by text to number.
void checkReadsBack(float value, std::string_view numberTemplate, const std::string& out) {
  std::string number;
  for (char c : out) {
    if (c != '$' && c != '%' && c != ',') number += c;
  }
  // The last digit written is worth 10^-places, times 10^E in the exponent
  // form; the value is within half of that, up to the single's own rounding
  // when read back.
  double unit = std::pow(10.0, -decimalPlaces(numberTemplate));
  const auto e = number.find('E');
  if (e != std::string::npos) unit *= std::pow(10.0, std::stod(number.substr(e + 1)));

  const double read = console::textToNumber(number);
  const double wanted = std::isnan(value) ? 0.0
                        : std::isinf(value)
                            ? std::copysign(std::numeric_limits<float>::max(), value)
                            : value;
  const double largest = std::max(std::fabs(read), std::fabs(wanted));
  const double singleStep = static_cast<double>(std::nextafter(static_cast<float>(largest),
                                                               std::numeric_limits<float>::max())) -
                            largest;
  const double tolerance = 0.5 * unit * (1 + 1e-9) + 2 * singleStep;
  fuzz::require(std::fabs(read - wanted) <= tolerance,
                "a number printed through a template reads back within its rounding");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input = fuzz::start(data, size);
  while (!input.empty()) {
    const std::uint32_t bits = input.u32();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);

    const std::uint8_t choice = input.byte();
    if (choice < 0xC0) {
      const std::string_view numberTemplate = kTemplatesInUse[choice % 4];
      const std::string out = console::formatNumber(value, numberTemplate);
      const bool overflowed = out.find('%') != std::string::npos;
      fuzz::require(overflowed || out.size() == numberTemplate.size(),
                    "a value that fits fills the template's field exactly");
      fuzz::require(numberTemplate[0] != '$' || out[0] == '$', "the dollar sign leads");
      fuzz::require(out.size() <= numberTemplate.size() + 64, "output length is bounded");
      checkReadsBack(value, numberTemplate, out);
      if (const auto expected = expectedOutput(value, kFieldsInUse[choice % 4])) {
        fuzz::require(out == *expected,
                      "the output is the value rounded half up on its exact binary value");
      }
    } else {
      const std::string numberTemplate = randomTemplate(input);
      const std::string out = console::formatNumber(value, numberTemplate);
      // The widest number in full is 39 digits with 12 commas, a sign, a
      // "%" and a point.
      fuzz::require(out.size() <= numberTemplate.size() + 64, "output length is bounded");
    }
  }
  return 0;
}
