// SPDX-License-Identifier: MIT
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

using console::appendUtf8;
using console::cp437ToUnicode;
using console::unicodeToCp437;

// The glyphs of codes first..last as UTF-8 text.
std::string glyphRow(int first, int last) {
  std::string text;
  for (int code = first; code <= last; ++code) {
    appendUtf8(text, cp437ToUnicode(static_cast<std::uint8_t>(code)));
  }
  return text;
}

struct GlyphRow {
  int first;
  int last;
  const char* glyphs;
};

// Every code, written out as the glyphs a PC screen shows.
const GlyphRow kGlyphRows[] = {
    {1, 31, "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"},
    {32, 63, " !\"#$%&'()*+,-./0123456789:;<=>?"},
    {64, 95, "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"},
    {96, 127, "`abcdefghijklmnopqrstuvwxyz{|}~⌂"},
    {128, 159, "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"},
    {160, 175, "áíóúñÑªº¿⌐¬½¼¡«»"},
    {176, 178, "░▒▓"},
    {179, 218, "│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌"},
    {219, 223, "█▄▌▐▀"},
    {224, 254, "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■"},
};

TEST(Cp437Table, EveryRowShowsThePcGlyphs) {
  for (const GlyphRow& row : kGlyphRows) {
    EXPECT_EQ(glyphRow(row.first, row.last), row.glyphs)
        << "codes " << row.first << "-" << row.last;
  }
}

struct SpotCheck {
  int code;
  char32_t glyph;
};

// Code points of glyphs that look alike, so the rows above cannot tell them
// apart by eye: the box pieces the story frames are drawn with, the two
// middle dots, the blanks, µ and not μ, ß and not β.
const SpotCheck kSpotChecks[] = {
    {0, U' '},        {32, U' '},       {255, U'\u00A0'}, {186, U'\u2551'}, {187, U'\u2557'},
    {188, U'\u255D'}, {200, U'\u255A'}, {201, U'\u2554'}, {205, U'\u2550'}, {196, U'\u2500'},
    {179, U'\u2502'}, {249, U'\u2219'}, {250, U'\u00B7'}, {7, U'\u2022'},   {230, U'\u00B5'},
    {225, U'\u00DF'}, {238, U'\u03B5'}, {127, U'\u2302'}, {27, U'\u2190'},  {1, U'\u263A'},
};

TEST(Cp437Table, LookAlikeGlyphsHaveTheirExactCodePoints) {
  for (const SpotCheck& check : kSpotChecks) {
    EXPECT_EQ(static_cast<std::uint32_t>(cp437ToUnicode(static_cast<std::uint8_t>(check.code))),
              static_cast<std::uint32_t>(check.glyph))
        << "code " << check.code;
  }
}

TEST(Cp437Reverse, EveryGlyphFrom32UpIsDistinctAndLeadsBackToItsCode) {
  std::set<char32_t> seen;
  for (int code = 32; code <= 255; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const char32_t glyph = cp437ToUnicode(byte);
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats a glyph";
    EXPECT_EQ(unicodeToCp437(glyph), byte) << "code " << code;
  }
}

TEST(Cp437Reverse, ThePicturesOfControlCodesLeadBackToTheirCodes) {
  for (int code = 1; code <= 31; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(byte)), byte) << "code " << code;
  }
}

TEST(Cp437Reverse, ControlCharactersAreKeysAndMapToThemselves) {
  for (char32_t control = 0; control < 32; ++control) {
    EXPECT_EQ(unicodeToCp437(control), static_cast<std::uint8_t>(control));
  }
}

TEST(Cp437Reverse, CharactersOutsideTheCodePageHaveNoCode) {
  const char32_t missing[] = {
      U'\u007F',      // DEL is a key, left to the key decoder
      U'\u0080',      // a C1 control
      U'\u00C0',      // À: Ä and Å are there, À is not
      U'\u03B2',      // Greek beta, which only looks like ß
      U'\u20AC',      // the euro sign
      U'\u4E2D',      // a CJK ideograph
      U'\U0001F600',  // an emoji
  };
  for (char32_t character : missing) {
    EXPECT_EQ(unicodeToCp437(character), std::nullopt)
        << "U+" << std::hex << static_cast<std::uint32_t>(character);
  }
}

struct Utf8Case {
  char32_t character;
  const char* bytes;
};

const Utf8Case kUtf8Cases[] = {
    {U'A', "A"},
    {U'\u007F', "\x7F"},
    {U'\u0080', "\xC2\x80"},
    {U'\u00E9', "\xC3\xA9"},
    {U'\u07FF', "\xDF\xBF"},
    {U'\u0800', "\xE0\xA0\x80"},
    {U'\u2554', "\xE2\x95\x94"},
    {U'\uFFFF', "\xEF\xBF\xBF"},
    {U'\U00010000', "\xF0\x90\x80\x80"},
    {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
    // Not characters at all: the replacement character stands in.
    {static_cast<char32_t>(0xD800), "\xEF\xBF\xBD"},
    {static_cast<char32_t>(0xDFFF), "\xEF\xBF\xBD"},
    {static_cast<char32_t>(0x110000), "\xEF\xBF\xBD"},
};

TEST(Cp437Utf8, EncodesEachLengthAtItsBoundaries) {
  for (const Utf8Case& test : kUtf8Cases) {
    std::string out;
    appendUtf8(out, test.character);
    EXPECT_EQ(out, test.bytes) << "U+" << std::hex << static_cast<std::uint32_t>(test.character);
  }
}

TEST(Cp437Utf8, EncodesNulAsOneZeroByte) {
  std::string out;
  appendUtf8(out, U'\0');
  EXPECT_EQ(out, std::string(1, '\0'));
}

TEST(Cp437Utf8, AppendsToWhatIsThere) {
  std::string out = "ab";
  appendUtf8(out, U'\u2550');
  appendUtf8(out, U'c');
  EXPECT_EQ(out,
            "ab\xE2\x95\x90"
            "c");
}

}  // namespace
