// SPDX-License-Identifier: MIT
// How the 256 CP437 glyphs reach a terminal, and typed bytes come back, in
// the character set of the terminal's locale. In UTF-8 every glyph goes out
// as itself. In any other set (C, POSIX, Latin-1 and the like): box-drawing
// characters through the DEC line-drawing set, which every terminal
// descended from the VT100 has whatever its locale; characters the set has
// as its own bytes; and a plain ASCII stand-in for the rest.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace console {

// What the terminal is sent for one glyph.
struct GlyphBytes {
  std::string bytes;
  bool lineDrawing = false;  // a character of the DEC line-drawing set
};

class TerminalCharset {
 public:
  // A character as the set writes it (one byte), or nothing where the set
  // lacks it; and a byte of the set's upper half as a character.
  using Encoder = std::function<std::optional<unsigned char>(char32_t)>;
  using Decoder = std::function<std::optional<char32_t>(unsigned char)>;

  // UTF-8.
  TerminalCharset();
  static TerminalCharset singleByte(const Encoder& encode, const Decoder& decode);

  bool utf8() const { return utf8_; }
  const GlyphBytes& glyph(std::uint8_t code) const { return glyphs_[code]; }
  // Whether any glyph goes out through the line-drawing set.
  bool usesLineDrawing() const { return usesLineDrawing_; }
  // For the key decoder: the CP437 code each byte 0x80-0xFF types (0: none).
  const std::array<std::uint8_t, 128>& typedUpperHalf() const { return typedUpperHalf_; }

 private:
  bool utf8_ = true;
  bool usesLineDrawing_ = false;
  std::array<GlyphBytes, 256> glyphs_;
  std::array<std::uint8_t, 128> typedUpperHalf_{};
};

// The DEC line-drawing character that draws a CP437 glyph (its Unicode
// form), if that set has one.
std::optional<char> lineDrawingFor(char32_t glyph);
// A plain ASCII character that stands in for a glyph no set can show.
char asciiStandIn(char32_t glyph);

}  // namespace console
