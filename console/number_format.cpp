// SPDX-License-Identifier: MIT
// Number templates: a single-precision value written through "$##,###.##"
// and the like.
//
// Everything works on the exact decimal digits of the float rather than on
// printf output: printf rounds ties to even and would also round on its own
// guess of the value, while amounts must round half away from zero on the
// value the float really holds (0.255 is stored as 0.25499999... and so
// prints 0.25; 0.125 is stored exactly and prints 0.13).
#include "console/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace console {
namespace {

// The shape of the digit field inside a template, with the literal text
// around it.
struct TemplateField {
  bool present = false;         // false: the template has no "#" at all
  std::string_view before;      // copied ahead of the field
  std::string_view after;       // copied behind it
  int integerPositions = 0;     // "#"s before the point, plus one per comma
  bool groupThousands = false;  // a comma stood among those "#"s
  bool hasPoint = false;
  int decimalPlaces = 0;
};

bool startsField(std::string_view text, std::size_t pos) {
  if (text[pos] == '#') return true;
  return text[pos] == '.' && pos + 1 < text.size() && text[pos + 1] == '#';
}

// The field is the first run of "#"s (commas among them), with an optional
// point and the "#"s after it. Only that first run is a field; later "#"s
// are literal text like everything else.
TemplateField parseTemplate(std::string_view text) {
  TemplateField field;
  std::size_t start = 0;
  while (start < text.size() && !startsField(text, start)) ++start;
  if (start == text.size()) {
    field.before = text;
    return field;
  }
  field.present = true;

  // Commas count only "among the #s": trailing ones stay literal text.
  std::size_t integerEnd = start;
  for (std::size_t pos = start; pos < text.size() && (text[pos] == '#' || text[pos] == ',');
       ++pos) {
    if (text[pos] == '#') integerEnd = pos + 1;
  }
  for (std::size_t pos = start; pos < integerEnd; ++pos) {
    ++field.integerPositions;
    if (text[pos] == ',') field.groupThousands = true;
  }

  std::size_t end = integerEnd;
  if (end < text.size() && text[end] == '.') {
    field.hasPoint = true;
    ++end;
    while (end < text.size() && text[end] == '#') {
      ++field.decimalPlaces;
      ++end;
    }
  }
  field.before = text.substr(0, start);
  field.after = text.substr(end);
  return field;
}

// A magnitude as decimal digit strings, either exact or rounded.
struct DecimalDigits {
  std::string integer;   // no leading zeros; "0" below 1
  std::string fraction;  // digits after the point
};

// Multiplies a little-endian decimal number by a factor below 2^32.
void multiplyDigits(std::vector<std::uint8_t>& digits, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (auto& digit : digits) {
    const std::uint64_t product = digit * factor + carry;
    digit = static_cast<std::uint8_t>(product % 10);
    carry = product / 10;
  }
  for (; carry != 0; carry /= 10) digits.push_back(static_cast<std::uint8_t>(carry % 10));
}

// Multiplies by base^count in steps that keep each factor within 32 bits.
void multiplyByPower(std::vector<std::uint8_t>& digits, std::uint64_t base, int count) {
  const int stepCount = base == 2 ? 31 : 13;  // 2^31 and 5^13 both fit
  while (count > 0) {
    const int step = std::min(count, stepCount);
    std::uint64_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= base;
    multiplyDigits(digits, factor);
    count -= step;
  }
}

// Every binary fraction ends in decimal: m * 2^-k equals m * 5^k / 10^k, so
// the float's value is written out digit for digit with nothing lost.
DecimalDigits exactDigits(float magnitude) {
  int binaryExponent = 0;
  const double fraction = std::frexp(static_cast<double>(magnitude), &binaryExponent);
  // A float carries at most 24 significant bits, so this is a whole number.
  auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  binaryExponent -= 24;

  std::vector<std::uint8_t> digits;  // least significant first
  for (; mantissa != 0; mantissa /= 10) digits.push_back(static_cast<std::uint8_t>(mantissa % 10));
  std::size_t fractionLength = 0;
  if (binaryExponent >= 0) {
    multiplyByPower(digits, 2, binaryExponent);
  } else {
    multiplyByPower(digits, 5, -binaryExponent);
    fractionLength = static_cast<std::size_t>(-binaryExponent);
  }
  if (digits.size() <= fractionLength) digits.resize(fractionLength + 1, 0);

  std::string text;
  text.reserve(digits.size());
  // The digits are held least significant first.
  for (const auto digit : digits) text += static_cast<char>('0' + digit);
  std::reverse(text.begin(), text.end());
  DecimalDigits result;
  result.integer = text.substr(0, text.size() - fractionLength);
  result.fraction = text.substr(text.size() - fractionLength);
  const std::size_t firstSignificant = result.integer.find_first_not_of('0');
  result.integer.erase(0, std::min(firstSignificant, result.integer.size() - 1));
  return result;
}

// Adds one in the last place: "0999" becomes "1000", "99" becomes "100".
void incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// Half away from zero: on exact digits, a next digit of 5 or more means the
// dropped part is at least one half.
DecimalDigits roundToPlaces(const DecimalDigits& exact, int places) {
  const auto kept = static_cast<std::size_t>(places);
  std::string fraction = exact.fraction;
  fraction.resize(std::max(fraction.size(), kept + 1), '0');
  std::string digits = exact.integer + fraction.substr(0, kept);
  if (fraction[kept] >= '5') incrementDigits(digits);
  DecimalDigits rounded;
  rounded.integer = digits.substr(0, digits.size() - kept);
  rounded.fraction = digits.substr(digits.size() - kept);
  return rounded;
}

std::string withThousands(const std::string& digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// The form used when the number is far too wide for its field: a blank or
// "-", as many whole digits as the field has integer positions less one,
// the template's point and decimals, then "E", a sign and two digits. The
// field's own width thus sets the precision of the mantissa.
std::string exponentForm(bool negative, const DecimalDigits& exact, const TemplateField& field) {
  int wholeDigits = std::max(field.integerPositions - 1, 0);
  // A one-position field with no decimals would keep no digit at all.
  if (wholeDigits == 0 && field.decimalPlaces == 0) wholeDigits = 1;
  const std::size_t kept =
      static_cast<std::size_t>(wholeDigits) + static_cast<std::size_t>(field.decimalPlaces);

  const std::string all = exact.integer + exact.fraction;
  const std::size_t first = std::min(all.find_first_not_of('0'), all.size());
  // The value is 0.<significant> times ten to this power.
  auto magnitude = static_cast<long>(exact.integer.size()) - static_cast<long>(first);
  std::string significant = all.substr(first);
  if (significant.empty()) magnitude = wholeDigits;  // zero: write 0...0E+00
  significant.resize(std::max(significant.size(), kept + 1), '0');
  const bool roundUp = significant[kept] >= '5';
  significant.resize(kept);
  if (roundUp) {
    incrementDigits(significant);
    if (significant.size() > kept) {  // 99.5 became 100: one more power of ten
      significant.pop_back();
      ++magnitude;
    }
  }
  const long exponent = magnitude - wholeDigits;

  std::string text(1, negative ? '-' : ' ');
  const auto whole = static_cast<std::size_t>(wholeDigits);
  text += significant.substr(0, whole);
  if (field.hasPoint) text += '.' + significant.substr(whole);
  text += exponent < 0 ? "E-" : "E+";
  const std::string exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (exponentDigits.size() < 2) text += '0';
  text += exponentDigits;
  return text;
}

// The values the programs hold are always finite; should infinity or NaN
// ever arrive, it prints like the largest single of its sign or like zero.
float finiteValue(float value) {
  if (std::isnan(value)) return 0.0f;
  constexpr float largest = std::numeric_limits<float>::max();
  return std::clamp(value, -largest, largest);
}

}  // namespace

std::string formatNumber(float value, std::string_view numberTemplate) {
  value = finiteValue(value);
  const TemplateField field = parseTemplate(numberTemplate);
  // The sign comes from the value before rounding (-0.004 prints -0.00);
  // negative zero compares equal to zero and so prints unsigned.
  const bool negative = value < 0.0f;
  const DecimalDigits exact = exactDigits(std::fabs(value));
  const std::string sign = negative ? "-" : "";

  std::string out(field.before);
  if (!field.present) {
    // Without digit positions every number is too wide: write it in full.
    out += '%' + sign + roundToPlaces(exact, 0).integer;
    return out;
  }

  const DecimalDigits rounded = roundToPlaces(exact, field.decimalPlaces);
  const std::string integerText =
      field.groupThousands ? withThousands(rounded.integer) : rounded.integer;
  const std::string fractionText = field.hasPoint ? '.' + rounded.fraction : std::string();

  // Below 1, the "0" before the point is written only where there is room.
  const bool zeroIsOptional = field.hasPoint && rounded.integer == "0";
  const auto positions = static_cast<std::size_t>(field.integerPositions);
  const std::size_t needed = sign.size() + (zeroIsOptional ? 0 : integerText.size());

  if (needed <= positions) {
    std::string integerPart = sign;
    if (!zeroIsOptional || sign.size() + 1 <= positions) integerPart += integerText;
    out += std::string(positions - integerPart.size(), ' ') + integerPart + fractionText;
  } else if (needed - positions <= 4) {
    out += '%' + sign + integerText + fractionText;
  } else {
    out += '%' + exponentForm(negative, exact, field);
  }
  out += field.after;
  return out;
}

}  // namespace console
