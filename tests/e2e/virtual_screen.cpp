// SPDX-License-Identifier: MIT
#include "virtual_screen.h"

#include <vterm.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace e2e {

namespace {

// Index: ANSI colour 0-7; value: PC colour 0-7. The swap of red and blue is
// its own inverse, but spelt out it reads as what it is.
constexpr std::array<int, 8> kPcOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
  int red;
  int green;
  int blue;
};

// The VGA text palette by PC index; brown is AA5500, not a dark yellow.
constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

int pcColourOf(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return kDefaultColour;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    return colour.indexed.idx < 16 ? pcColourOfAnsi(colour.indexed.idx) : kOtherColour;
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

int pcColourOfVga(int red, int green, int blue) {
  for (std::size_t index = 0; index < kVga.size(); ++index) {
    const Rgb& entry = kVga[index];
    if (entry.red == red && entry.green == green && entry.blue == blue) {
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
