// SPDX-License-Identifier: MIT
#include "virtual_screen.h"

#include <vterm.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "console/palette.h"

namespace e2e {

namespace {

// Index: ANSI colour 0-7; value: PC colour 0-7. The swap of red and blue is
// its own inverse, but spelt out it reads as what it is.
constexpr std::array<int, 8> kPcOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// An entry of the 256-colour cube or grey ramp stands for the PC colour whose
// shade is within this much of it in each of red, green and blue.
constexpr int kIndexedTolerance = 12;

// The shade of an entry (16-255) of the 256-colour palette as xterm sets it
// up, and the terminals that follow it: a 6x6x6 cube on the levels 0, 95,
// 135, 175, 215 and 255, then 24 greys from 8 in steps of 10. (libvterm's
// own cube is spaced differently, so it is not asked.)
console::palette::Rgb xtermShade(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]};
}

int pcColourOf(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return kDefaultColour;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    if (colour.indexed.idx < 16) return pcColourOfAnsi(colour.indexed.idx);
    const console::palette::Rgb shade = xtermShade(colour.indexed.idx);
    return pcColourNear(shade.red, shade.green, shade.blue, kIndexedTolerance);
  }
  return pcColourOfVga(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

}  // namespace

// libvterm calls back into C functions with a user pointer; these reach the
// screen's private flags.
struct ScreenCallbacks {
  static int setTermProp(VTermProp property, VTermValue* value, void* user) {
    auto* self = static_cast<VirtualScreen*>(user);
    if (property == VTERM_PROP_ALTSCREEN) self->alternateScreen_ = value->boolean != 0;
    if (property == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
    return 1;
  }
  static int bell(void* user) {
    ++static_cast<VirtualScreen*>(user)->bells_;
    return 1;
  }
};

namespace {

const VTermScreenCallbacks kCallbacks = {
    nullptr,                       // damage
    nullptr,                       // moverect
    nullptr,                       // movecursor
    ScreenCallbacks::setTermProp,  // settermprop
    ScreenCallbacks::bell,         // bell
    nullptr,                       // resize
    nullptr,                       // sb_pushline
    nullptr,                       // sb_popline
};

}  // namespace

int pcColourOfAnsi(int ansi) {
  if (ansi < 0 || ansi > 15) return kOtherColour;
  return kPcOfAnsi[static_cast<std::size_t>(ansi & 7)] + (ansi & 8);
}

int pcColourOfVga(int red, int green, int blue) { return pcColourNear(red, green, blue, 0); }

int pcColourNear(int red, int green, int blue, int tolerance) {
  auto near = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
  for (std::size_t index = 0; index < console::palette::kVga.size(); ++index) {
    const console::palette::Rgb& shade = console::palette::kVga[index];
    if (near(shade.red, red) && near(shade.green, green) && near(shade.blue, blue)) {
      return static_cast<int>(index);
    }
  }
  return kOtherColour;
}

std::string utf8(char32_t character) {
  std::string out;
  const auto c = static_cast<std::uint32_t>(character);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

VirtualScreen::VirtualScreen(int columns, int rows, bool utf8)
    : terminal_(vterm_new(rows, columns)), screen_(nullptr), columns_(columns), rows_(rows) {
  if (terminal_ == nullptr) throw std::runtime_error("libvterm could not make a terminal");
  vterm_set_utf8(terminal_, utf8 ? 1 : 0);
  screen_ = vterm_obtain_screen(terminal_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // Without this libvterm ignores ESC[?1049h, and a program that never
  // left the alternate screen would look restored.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VirtualScreen::~VirtualScreen() { vterm_free(terminal_); }

void VirtualScreen::feed(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(terminal_, bytes.data(), bytes.size());
}

void VirtualScreen::resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(terminal_, rows, columns);
}

ScreenCell VirtualScreen::cell(int row, int column) const {
  ScreenCell result;
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return result;
  VTermScreenCell raw{};
  VTermPos position{row - 1, column - 1};
  if (vterm_screen_get_cell(screen_, position, &raw) == 0) return result;
  if (raw.chars[0] != 0) result.glyph = raw.chars[0];
  result.foreground = pcColourOf(raw.fg, true);
  result.background = pcColourOf(raw.bg, false);
  result.bold = raw.attrs.bold != 0;
  result.reverse = raw.attrs.reverse != 0;
  return result;
}

int VirtualScreen::cursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.row + 1;
}

int VirtualScreen::cursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return position.col + 1;
}

std::string VirtualScreen::text(int row, int column, int length) const {
  std::string out;
  for (int at = column; at < column + length && at <= columns_; ++at) {
    out += utf8(cell(row, at).glyph);
  }
  return out;
}

std::string VirtualScreen::row(int row) const { return text(row, 1, columns_); }

std::string VirtualScreen::dump() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    std::string line = row(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + line + "\n";
  }
  return out;
}

}  // namespace e2e
