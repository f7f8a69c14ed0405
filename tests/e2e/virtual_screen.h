// SPDX-License-Identifier: MIT
// A terminal that the tests look at: libvterm, fed the bytes a program
// wrote, read back as characters and PC palette colours.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace e2e {

// Colours that are not one of the 16 PC palette entries.
inline constexpr int kDefaultColour = -1;  // the terminal's own (after SGR 0)
inline constexpr int kOtherColour = -2;    // anything the PC palette lacks

struct ScreenCell {
  char32_t glyph = U' ';  // an empty cell reads as a blank
  int foreground = kDefaultColour;
  int background = kDefaultColour;
  bool bold = false;
  bool reverse = false;
};

class VirtualScreen {
 public:
  // `utf8`: the terminal reads its input as UTF-8; otherwise as a
  // single-byte set (libvterm shows no character of its upper half: a test
  // of those reads the bytes).
  VirtualScreen(int columns, int rows, bool utf8 = true);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  void feed(std::string_view bytes);
  void resize(int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // Row and column count from 1, as the programs count them.
  ScreenCell cell(int row, int column) const;
  // `length` cells from (row, column) as UTF-8; cut at the right edge.
  std::string text(int row, int column, int length) const;
  // A whole row as UTF-8, trailing blanks included.
  std::string row(int row) const;

  bool alternateScreen() const { return alternateScreen_; }
  bool cursorVisible() const { return cursorVisible_; }
  // Where the cursor stands, from 1.
  int cursorRow() const;
  int cursorColumn() const;
  int bells() const { return bells_; }

  // Every row, for a failure message.
  std::string dump() const;

 private:
  VTerm* terminal_;
  VTermScreen* screen_;
  int columns_;
  int rows_;
  bool alternateScreen_ = false;
  bool cursorVisible_ = true;
  int bells_ = 0;

  friend struct ScreenCallbacks;
};

// The PC palette index of an ANSI colour 0-15: the PC counts
// blue-green-red where ANSI counts red-green-blue.
int pcColourOfAnsi(int ansi);
// The PC palette index of an exact VGA colour, or kOtherColour.
int pcColourOfVga(int red, int green, int blue);
// The PC palette index of the shade within `tolerance` of the colour in
// each of red, green and blue, or kOtherColour.
int pcColourNear(int red, int green, int blue, int tolerance);

// UTF-8 of one character.
std::string utf8(char32_t character);

}  // namespace e2e
