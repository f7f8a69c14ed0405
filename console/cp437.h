// SPDX-License-Identifier: MIT
// Code page 437: the PC's 256 glyphs and their Unicode forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace console {

// The Unicode character that shows the glyph of a CP437 code. Codes 0-31
// and 127 are the PC's pictures (1 a smiley, 27 a left arrow), not control
// codes; code 0 is shown as a blank, as the PC screen shows it.
char32_t cp437ToUnicode(std::uint8_t code);

// The CP437 code whose glyph is this Unicode character, if any. Control
// characters below 32 map to themselves (they are keys such as Enter).
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

// Appends the UTF-8 form of a Unicode character.
void appendUtf8(std::string& out, char32_t character);

// Appends a code as text files and printouts carry it: ASCII (control
// codes such as CR, LF and form feed included) as the byte itself, the
// upper half as the UTF-8 form of its glyph.
void appendAsText(std::string& out, std::uint8_t code);

}  // namespace console
