// SPDX-License-Identifier: MIT
#include "console/terminal_charset.h"

#include "console/cp437.h"

namespace console {

namespace {

struct Drawn {
  char32_t glyph;
  char character;
};

// The box-drawing glyphs of CP437, double and mixed lines drawn single: the
// line-drawing set has no double lines.
// clang-format off
constexpr Drawn kBoxes[] = {
    {U'─', 'q'}, {U'│', 'x'}, {U'┌', 'l'}, {U'┐', 'k'}, {U'└', 'm'}, {U'┘', 'j'},
    {U'├', 't'}, {U'┤', 'u'}, {U'┬', 'w'}, {U'┴', 'v'}, {U'┼', 'n'},
    {U'═', 'q'}, {U'║', 'x'}, {U'╒', 'l'}, {U'╓', 'l'}, {U'╔', 'l'}, {U'╕', 'k'},
    {U'╖', 'k'}, {U'╗', 'k'}, {U'╘', 'm'}, {U'╙', 'm'}, {U'╚', 'm'}, {U'╛', 'j'},
    {U'╜', 'j'}, {U'╝', 'j'}, {U'╞', 't'}, {U'╟', 't'}, {U'╠', 't'}, {U'╡', 'u'},
    {U'╢', 'u'}, {U'╣', 'u'}, {U'╤', 'w'}, {U'╥', 'w'}, {U'╦', 'w'}, {U'╧', 'v'},
    {U'╨', 'v'}, {U'╩', 'v'}, {U'╪', 'n'}, {U'╫', 'n'}, {U'╬', 'n'},
};

// Other glyphs the line-drawing set has, used where the locale's set lacks
// them.
constexpr Drawn kSymbols[] = {
    {U'░', 'a'}, {U'▒', 'a'}, {U'▓', 'a'}, {U'♦', '`'}, {U'°', 'f'}, {U'±', 'g'},
    {U'≤', 'y'}, {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'}, {U'·', '~'}, {U'∙', '~'},
};

// Plain ASCII for the rest: the letter without its accent, an arrow's
// direction, a block's fill.
constexpr Drawn kStandIns[] = {
    {U'☺', 'o'}, {U'☻', 'o'}, {U'♥', 'v'}, {U'♣', '*'}, {U'♠', '*'}, {U'•', '*'},
    {U'◘', '#'}, {U'○', 'o'}, {U'◙', 'o'}, {U'♂', 'o'}, {U'♀', 'o'}, {U'♪', 'd'},
    {U'♫', 'd'}, {U'☼', '*'}, {U'►', '>'}, {U'◄', '<'}, {U'↕', '|'}, {U'‼', '!'},
    {U'¶', 'P'}, {U'§', 'S'}, {U'▬', '_'}, {U'↨', '|'}, {U'↑', '^'}, {U'↓', 'v'},
    {U'→', '>'}, {U'←', '<'}, {U'∟', 'L'}, {U'↔', '-'}, {U'▲', '^'}, {U'▼', 'v'},
    {U'⌂', '^'}, {U'Ç', 'C'}, {U'ü', 'u'}, {U'é', 'e'}, {U'â', 'a'}, {U'ä', 'a'},
    {U'à', 'a'}, {U'å', 'a'}, {U'ç', 'c'}, {U'ê', 'e'}, {U'ë', 'e'}, {U'è', 'e'},
    {U'ï', 'i'}, {U'î', 'i'}, {U'ì', 'i'}, {U'Ä', 'A'}, {U'Å', 'A'}, {U'É', 'E'},
    {U'æ', 'a'}, {U'Æ', 'A'}, {U'ô', 'o'}, {U'ö', 'o'}, {U'ò', 'o'}, {U'û', 'u'},
    {U'ù', 'u'}, {U'ÿ', 'y'}, {U'Ö', 'O'}, {U'Ü', 'U'}, {U'¢', 'c'}, {U'£', 'L'},
    {U'¥', 'Y'}, {U'₧', 'P'}, {U'ƒ', 'f'}, {U'á', 'a'}, {U'í', 'i'}, {U'ó', 'o'},
    {U'ú', 'u'}, {U'ñ', 'n'}, {U'Ñ', 'N'}, {U'ª', 'a'}, {U'º', 'o'}, {U'¿', '?'},
    {U'⌐', '-'}, {U'¬', '-'}, {U'½', '/'}, {U'¼', '/'}, {U'¡', '!'}, {U'«', '<'},
    {U'»', '>'}, {U'░', '.'}, {U'▒', ':'}, {U'▓', '#'}, {U'█', '#'}, {U'▄', '_'},
    {U'▌', '|'}, {U'▐', '|'}, {U'▀', '-'}, {U'α', 'a'}, {U'ß', 'B'}, {U'Γ', 'G'},
    {U'π', 'n'}, {U'Σ', 'E'}, {U'σ', 's'}, {U'µ', 'u'}, {U'τ', 't'}, {U'Φ', 'O'},
    {U'Θ', 'O'}, {U'Ω', 'O'}, {U'δ', 'd'}, {U'∞', '8'}, {U'φ', 'o'}, {U'ε', 'e'},
    {U'∩', 'n'}, {U'≡', '='}, {U'±', '+'}, {U'≥', '>'}, {U'≤', '<'}, {U'⌠', '|'},
    {U'⌡', '|'}, {U'÷', '/'}, {U'≈', '~'}, {U'°', 'o'}, {U'∙', '.'}, {U'·', '.'},
    {U'√', 'v'}, {U'ⁿ', 'n'}, {U'²', '2'}, {U'■', '#'}, {U'\u00A0', ' '}, {U'♦', '*'},
};
// clang-format on

template <std::size_t N>
std::optional<char> find(const Drawn (&table)[N], char32_t glyph) {
  for (const Drawn& entry : table) {
    if (entry.glyph == glyph) return entry.character;
  }
  return std::nullopt;
}

}  // namespace

std::optional<char> lineDrawingFor(char32_t glyph) {
  if (std::optional<char> box = find(kBoxes, glyph)) return box;
  return find(kSymbols, glyph);
}

char asciiStandIn(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<char>(glyph);
  return find(kStandIns, glyph).value_or('?');
}

TerminalCharset::TerminalCharset() {
  for (int code = 0; code < 256; ++code) {
    appendUtf8(glyphs_[code].bytes, cp437ToUnicode(static_cast<std::uint8_t>(code)));
  }
}

TerminalCharset TerminalCharset::singleByte(const Encoder& encode, const Decoder& decode) {
  TerminalCharset charset;
  charset.utf8_ = false;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
    GlyphBytes& out = charset.glyphs_[code];
    out = GlyphBytes{};
    if (glyph >= 0x20 && glyph < 0x7F) {
      out.bytes = std::string(1, static_cast<char>(glyph));
    } else if (std::optional<char> box = find(kBoxes, glyph)) {
      out = GlyphBytes{std::string(1, *box), true};
    } else if (std::optional<unsigned char> own = encode(glyph); own && *own >= 0xA0) {
      // Only the printable upper half: a byte below it would be a control.
      out.bytes = std::string(1, static_cast<char>(*own));
    } else if (std::optional<char> symbol = find(kSymbols, glyph)) {
      out = GlyphBytes{std::string(1, *symbol), true};
    } else {
      out.bytes = std::string(1, asciiStandIn(glyph));
    }
    charset.usesLineDrawing_ = charset.usesLineDrawing_ || out.lineDrawing;
  }
  for (int byte = 0xA0; byte < 0x100; ++byte) {
    const std::optional<char32_t> character = decode(static_cast<unsigned char>(byte));
    if (!character) continue;
    const std::optional<std::uint8_t> code = unicodeToCp437(*character);
    if (code && *code >= 0x80) charset.typedUpperHalf_[byte - 0x80] = *code;
  }
  return charset;
}

}  // namespace console
