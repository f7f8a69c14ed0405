// SPDX-License-Identifier: MIT
// Number templates: worked cases for the templates the catalogue prints
// through, the rounding on the float's exact value, the two overflow forms
// and the general template rule.
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct TemplateCase {
  float value;
  std::string numberTemplate;
  std::string expected;
};

void expectAll(const std::vector<TemplateCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value) + " through \"" + c.numberTemplate + "\"");
    EXPECT_EQ(console::formatNumber(c.value, c.numberTemplate), c.expected);
  }
}

constexpr const char* kDollars = "$##,###.##";
constexpr const char* kWhole = "###";
constexpr const char* kSmall = "###.##";
constexpr const char* kGrouped = "#,###.##";

// Every row of the worked table, all four templates.
TEST(NumberFormat, WorkedCasesOfTheTemplatesInUse) {
  expectAll({
      {0.0f, kDollars, "$     0.00"},
      {0.0f, kWhole, "  0"},
      {0.0f, kSmall, "  0.00"},
      {0.0f, kGrouped, "    0.00"},

      {0.005f, kDollars, "$     0.00"},
      {0.005f, kWhole, "  0"},
      {0.005f, kSmall, "  0.00"},
      {0.005f, kGrouped, "    0.00"},

      {0.5f, kDollars, "$     0.50"},
      {0.5f, kWhole, "  1"},
      {0.5f, kSmall, "  0.50"},
      {0.5f, kGrouped, "    0.50"},

      {0.995f, kDollars, "$     1.00"},
      {0.995f, kWhole, "  1"},
      {0.995f, kSmall, "  1.00"},
      {0.995f, kGrouped, "    1.00"},

      {2.5f, kDollars, "$     2.50"},
      {2.5f, kWhole, "  3"},
      {2.5f, kSmall, "  2.50"},
      {2.5f, kGrouped, "    2.50"},

      {7.5f, kDollars, "$     7.50"},
      {7.5f, kWhole, "  8"},
      {7.5f, kSmall, "  7.50"},
      {7.5f, kGrouped, "    7.50"},

      {0.125f, kDollars, "$     0.13"},
      {0.125f, kWhole, "  0"},
      {0.125f, kSmall, "  0.13"},
      {0.125f, kGrouped, "    0.13"},

      {0.255f, kDollars, "$     0.25"},
      {0.255f, kWhole, "  0"},
      {0.255f, kSmall, "  0.25"},
      {0.255f, kGrouped, "    0.25"},

      {999.99f, kDollars, "$   999.99"},
      {999.99f, kWhole, "%1000"},
      {999.99f, kSmall, "999.99"},
      {999.99f, kGrouped, "  999.99"},

      {999.999f, kDollars, "$ 1,000.00"},
      {999.999f, kWhole, "%1000"},
      {999.999f, kSmall, "%1000.00"},
      {999.999f, kGrouped, "1,000.00"},

      {1000.0f, kDollars, "$ 1,000.00"},
      {1000.0f, kWhole, "%1000"},
      {1000.0f, kSmall, "%1000.00"},
      {1000.0f, kGrouped, "1,000.00"},

      {1234.5f, kDollars, "$ 1,234.50"},
      {1234.5f, kWhole, "%1235"},
      {1234.5f, kSmall, "%1234.50"},
      {1234.5f, kGrouped, "1,234.50"},

      {9999.99f, kDollars, "$ 9,999.99"},
      {9999.99f, kWhole, "%10000"},
      {9999.99f, kSmall, "%9999.99"},
      {9999.99f, kGrouped, "9,999.99"},

      {10000.0f, kDollars, "$10,000.00"},
      {10000.0f, kWhole, "%10000"},
      {10000.0f, kSmall, "%10000.00"},
      {10000.0f, kGrouped, "%10,000.00"},

      {12345.125f, kDollars, "$12,345.13"},
      {12345.125f, kWhole, "%12345"},
      {12345.125f, kSmall, "%12345.13"},
      {12345.125f, kGrouped, "%12,345.13"},

      {99997.5f, kDollars, "$99,997.50"},
      {99997.5f, kWhole, "%99998"},
      {99997.5f, kSmall, "%99997.50"},
      {99997.5f, kGrouped, "%99,997.50"},

      {99999.99f, kDollars, "$99,999.99"},
      {99999.99f, kWhole, "%100000"},
      {99999.99f, kSmall, "%99999.99"},
      {99999.99f, kGrouped, "%99,999.99"},

      {100000.0f, kDollars, "$%100,000.00"},
      {100000.0f, kWhole, "%100000"},
      {100000.0f, kSmall, "%100000.00"},
      {100000.0f, kGrouped, "%100,000.00"},

      {199800.0f, kDollars, "$%199,800.00"},
      {199800.0f, kWhole, "%199800"},
      {199800.0f, kSmall, "%199800.00"},
      {199800.0f, kGrouped, "%199,800.00"},

      {1000000.0f, kDollars, "$%1,000,000.00"},
      {1000000.0f, kWhole, "%1000000"},
      {1000000.0f, kSmall, "%1000000.00"},
      {1000000.0f, kGrouped, "%1,000,000.00"},

      {1e9f, kDollars, "$% 10000.00E+05"},
      {1e9f, kWhole, "% 10E+08"},
      {1e9f, kSmall, "% 10.00E+08"},
      {1e9f, kGrouped, "% 1000.00E+06"},

      {-7.5f, kDollars, "$    -7.50"},
      {-7.5f, kWhole, " -8"},
      {-7.5f, kSmall, " -7.50"},
      {-7.5f, kGrouped, "   -7.50"},

      {-1000.0f, kDollars, "$-1,000.00"},
      {-1000.0f, kWhole, "%-1000"},
      {-1000.0f, kSmall, "%-1000.00"},
      {-1000.0f, kGrouped, "%-1,000.00"},

      {-0.004f, kDollars, "$    -0.00"},
      {-0.004f, kWhole, " -0"},
      {-0.004f, kSmall, " -0.00"},
      {-0.004f, kGrouped, "   -0.00"},
  });
}

// The examples that come with the description of the templates.
TEST(NumberFormat, DocumentedExamples) {
  expectAll({
      {0.0f, kDollars, "$     0.00"},
      {1234.5f, kDollars, "$ 1,234.50"},
      {99999.99f, kDollars, "$99,999.99"},
      {100000.0f, kDollars, "$%100,000.00"},
      {7.0f, kWhole, "  7"},
      {1.5f, kWhole, "  2"},
      {12.0f, kWhole, " 12"},
      {999.0f, kWhole, "999"},
      {7.5f, kSmall, "  7.50"},
      {200.0f, kGrouped, "  200.00"},
      {12345.0f, kGrouped, "%12,345.00"},
  });
}

// Four positions over is still written in full; five over switches to the
// exponent form. Checked from both sides for every template in use, with
// and without a sign taking one of the positions.
TEST(NumberFormat, OverflowSwitchesToExponentFormPastFourExtraPositions) {
  expectAll({
      // "###": three positions.
      {9999999.0f, kWhole, "%9999999"},
      {10000000.0f, kWhole, "% 10E+06"},
      {-999999.0f, kWhole, "%-999999"},
      {-1000000.0f, kWhole, "%-10E+05"},
      // "###.##": three positions before the point.
      {9999999.0f, kSmall, "%9999999.00"},
      {10000000.0f, kSmall, "% 10.00E+06"},
      {-1000000.0f, kSmall, "%-10.00E+05"},
      // "#,###.##": five positions before the point, the comma among them.
      {9999999.0f, kGrouped, "%9,999,999.00"},
      {10000000.0f, kGrouped, "% 1000.00E+04"},
      {-999999.0f, kGrouped, "%-999,999.00"},
      {-1000000.0f, kGrouped, "%-1000.00E+03"},
      // "$##,###.##": six positions; "10,000,000" is four over.
      {10000000.0f, kDollars, "$%10,000,000.00"},
      {100000000.0f, kDollars, "$% 10000.00E+04"},
      {-1000000.0f, kDollars, "$%-1,000,000.00"},
      {-10000000.0f, kDollars, "$%-10000.00E+03"},
  });
}

// The exponent form keeps as many digits as the field has positions less
// one, rounded half up on the exact value like every other form.
TEST(NumberFormat, ExponentFormRoundsItsDigits) {
  expectAll({
      {99400000.0f, kWhole, "% 99E+06"},
      {99500000.0f, kWhole, "% 10E+07"},  // 99.5 rounds up to 100: one more power of ten
      {-1e9f, kWhole, "%-10E+08"},
      {123456792.0f, kSmall, "% 12.35E+07"},
      {123456792.0f, kGrouped, "% 1234.57E+05"},
      // The largest single is 340282346638528859811704183484516925440.
      {std::numeric_limits<float>::max(), kDollars, "$% 34028.23E+34"},
      {-std::numeric_limits<float>::max(), kWhole, "%-34E+37"},
  });
}

// Rounding is half away from zero on the value the float really holds, not
// on the decimal it was written as, and not ties-to-even.
TEST(NumberFormat, RoundsHalfAwayFromZeroOnTheExactBinaryValue) {
  expectAll({
      {0.375f, "#.##", "0.38"},     // exact tie: up, where ties-to-even would also go up
      {0.625f, "#.##", "0.63"},     // exact tie: up, where ties-to-even would go down
      {-0.625f, "##.##", "-0.63"},  // away from zero on the negative side too
      {-2.5f, kWhole, " -3"},
      {3.5f, "#", "4"},
      {4.5f, "#", "5"},          // ties-to-even would give 4
      {1.005f, "#.##", "1.00"},  // stored as 1.00499999523...
      {2.675f, "#.##", "2.67"},  // stored as 2.67499995231...
      {0.995f, "#.##", "1.00"},  // stored as 0.99500000476...: just above the tie
      {0.1f, "#.##########", "0.1000000015"},
      {16777216.0f, "##########", "  16777216"},
      {0.0000001f, "#.#################", "0.00000010000000117"},
  });
}

// The exact expansion is carried out to the last digit of the float, the
// smallest subnormal included.
TEST(NumberFormat, WritesTheFullExactExpansionWhenAskedForEnoughPlaces) {
  const float smallest = std::numeric_limits<float>::denorm_min();  // 2^-149
  const std::string places(152, '#');
  const std::string written = console::formatNumber(smallest, "#." + places);
  ASSERT_EQ(written.size(), 2 + places.size());
  EXPECT_EQ(written.substr(0, 2 + 44), "0." + std::string(44, '0'));
  // 2^-149 has 149 decimals and ends in ...5 (every 5^n does).
  EXPECT_EQ(written.substr(2 + 44, 6), "140129");
  EXPECT_EQ(written[2 + 148], '5');
  EXPECT_EQ(written.substr(2 + 149), "000");
}

TEST(NumberFormat, NegativeZeroPrintsAsZero) {
  expectAll({
      {-0.0f, kDollars, "$     0.00"},
      {-0.0f, kWhole, "  0"},
      {-0.0f, kSmall, "  0.00"},
  });
}

// Should a non-finite value ever reach a template it still prints
// something readable: infinity as the largest single, NaN as zero.
TEST(NumberFormat, NonFiniteValuesPrintAsFiniteOnes) {
  const float infinity = std::numeric_limits<float>::infinity();
  expectAll({
      {infinity, kWhole, "% 34E+37"},
      {-infinity, kWhole, "%-34E+37"},
      {std::nanf(""), kSmall, "  0.00"},
  });
}

// Templates other than the four in use follow the same rule: literal text
// around the field, any count of "#", commas among the integer "#"s, an
// optional point.
TEST(NumberFormat, GeneralTemplates) {
  expectAll({
      {42.0f, "Qty ### pcs", "Qty  42 pcs"},
      {12345.0f, "Qty ### pcs", "Qty %12345 pcs"},
      {0.5f, ".##", ".50"},  // no position for the "0" before the point
      {0.5f, "#.##", "0.50"},
      {-0.5f, "#.##", "-.50"},   // the sign takes the "0"'s place
      {-0.5f, ".##", "%-0.50"},  // no room even for the sign
      {5.0f, "##.", " 5."},
      {1234567.0f, "##,###,###", " 1,234,567"},
      {1234567.0f, "####,####", "1,234,567"},  // one comma groups every three digits
      {5.0f, "###,", "  5,"},                  // a trailing comma is not among the "#"s
      {5.0f, "## ##", " 5 ##"},                // only the first field takes the number
      {5.0f, "$$###", "$$  5"},
      {7.0f, "total", "total%7"},  // no digit positions at all
      {-2.5f, "", "%-3"},
      {123456.0f, "#", "% 1E+05"},  // one position: one digit is kept
      {123456.0f, "#.##", "% .12E+06"},
  });
}

}  // namespace
