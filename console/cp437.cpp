// SPDX-License-Identifier: MIT
#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace console {
namespace {

// The glyph of every code, sixteen to a line. The first two lines and 127
// are the pictures the PC draws for control codes; 0 is drawn as a blank.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0-15
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 16-31
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 32-127: ASCII, with the house at 127
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 128-175: accented letters, currency, punctuation
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 176-223: shades, box drawing, blocks
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 224-255: Greek, mathematics, and the no-break space
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// DEL has no glyph of its own: code 127 is drawn as a house.
constexpr char32_t kAsciiDelete = 0x7F;

struct GlyphCode {
  char32_t glyph;
  std::uint8_t code;
};

// Codes 1-31 and 127-255 have glyphs outside ASCII; the rest are their own
// glyphs, and 0 shares the blank with 32, so only these need a reverse lookup.
constexpr std::size_t kReverseCount = 31 + 129;

constexpr std::array<GlyphCode, kReverseCount> makeReverseTable() {
  std::array<GlyphCode, kReverseCount> table{};
  std::size_t used = 0;
  for (int code = 1; code < 256; ++code) {
    if (code >= 32 && code < 127) continue;
    // Insertion sort, so the table can be searched by glyph.
    GlyphCode entry{kGlyphs[static_cast<std::size_t>(code)], static_cast<std::uint8_t>(code)};
    std::size_t slot = used++;
    while (slot > 0 && table[slot - 1].glyph > entry.glyph) {
      table[slot] = table[slot - 1];
      --slot;
    }
    table[slot] = entry;
  }
  return table;
}

constexpr std::array<GlyphCode, kReverseCount> kCodeByGlyph = makeReverseTable();

constexpr bool glyphsAreDistinct() {
  for (std::size_t i = 1; i < kCodeByGlyph.size(); ++i) {
    if (kCodeByGlyph[i - 1].glyph == kCodeByGlyph[i].glyph) return false;
  }
  return kCodeByGlyph.front().glyph > kAsciiDelete;
}

// Two codes sharing a glyph would make typed text ambiguous.
static_assert(glyphsAreDistinct(), "every code needs a glyph of its own");

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool isSurrogate(char32_t character) { return character >= 0xD800 && character <= 0xDFFF; }

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) { return kGlyphs[code]; }

std::optional<std::uint8_t> unicodeToCp437(char32_t character) {
  if (character < kAsciiDelete) return static_cast<std::uint8_t>(character);
  const auto* found = std::lower_bound(
      kCodeByGlyph.begin(), kCodeByGlyph.end(), character,
      [](const GlyphCode& entry, char32_t wanted) { return entry.glyph < wanted; });
  if (found == kCodeByGlyph.end() || found->glyph != character) return std::nullopt;
  return found->code;
}

void appendUtf8(std::string& out, char32_t character) {
  // Text that cannot be encoded is shown as the replacement character rather
  // than written as bytes a terminal would misread.
  if (character > kLastCodePoint || isSurrogate(character)) {
    character = kReplacementCharacter;
  }
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (character < 0x80) {
    out += byte(character);
  } else if (character < 0x800) {
    out += byte(0xC0 | (character >> 6));
    out += byte(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += byte(0xE0 | (character >> 12));
    out += byte(0x80 | ((character >> 6) & 0x3F));
    out += byte(0x80 | (character & 0x3F));
  } else {
    out += byte(0xF0 | (character >> 18));
    out += byte(0x80 | ((character >> 12) & 0x3F));
    out += byte(0x80 | ((character >> 6) & 0x3F));
    out += byte(0x80 | (character & 0x3F));
  }
}

void appendAsText(std::string& out, std::uint8_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else {
    appendUtf8(out, cp437ToUnicode(code));
  }
}

}  // namespace console
