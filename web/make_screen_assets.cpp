// SPDX-License-Identifier: MIT
// make_screen_assets COLOURS_CSS GLYPHS
//
// What the page's screen takes from the console at build time, so that it
// keeps no copy of its own: COLOURS_CSS gets a class for each of the 16
// palette colours as a foreground (f0-f15) and as a background (b0-b15),
// and GLYPHS the Unicode character of every CP437 glyph, one U+XXXX a line,
// which the font is cut to.
#include <cstdio>
#include <string>

#include "console/cp437.h"
#include "console/palette.h"

namespace {

bool writeFile(const char* path, const std::string& text) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

std::string colourClasses() {
  std::string css = "/* Made by make_screen_assets from the console's palette. */\n";
  char line[80];
  for (std::size_t index = 0; index < console::palette::kVga.size(); ++index) {
    const console::palette::Rgb& rgb = console::palette::kVga[index];
    std::snprintf(line, sizeof line, ".f%zu{color:#%02x%02x%02x}.b%zu{background:#%02x%02x%02x}\n",
                  index, rgb.red, rgb.green, rgb.blue, index, rgb.red, rgb.green, rgb.blue);
    css += line;
  }
  return css;
}

std::string glyphList() {
  std::string text;
  char line[16];
  for (int code = 0; code < 256; ++code) {
    std::snprintf(line, sizeof line, "U+%04X\n",
                  static_cast<unsigned>(console::cp437ToUnicode(static_cast<std::uint8_t>(code))));
    text += line;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_screen_assets COLOURS_CSS GLYPHS\n", stderr);
    return 2;
  }
  if (!writeFile(argv[1], colourClasses()) || !writeFile(argv[2], glyphList())) {
    std::fputs("make_screen_assets: could not write its files\n", stderr);
    return 1;
  }
  return 0;
}
