// SPDX-License-Identifier: MIT
#include "console/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace console {
namespace {

// A small terminal that understands exactly what a renderer may send, and
// fails the test on anything else: a raw control byte, an unknown escape
// sequence, invalid UTF-8 or a C1 control character.
class MiniTerminal {
 public:
  // Attributes, kept where the colours would be.
  static constexpr int kBold = 1;
  static constexpr int kReverse = 7;

  struct Shown {
    char32_t glyph = U'?';
    int foreground = -1;  // the SGR code in force: 30-37, 90-97, or 0x1000000 | RGB
    int background = -1;  // 40-47, 100-107, or 0x1000000 | RGB
  };

  void feed(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[at]);
      if (byte == 0x1B) {
        at = escape(bytes, at);
      } else if (byte < 0x20 || byte == 0x7F) {
        ADD_FAILURE() << "raw control byte " << int(byte) << " at " << at;
        ++at;
      } else {
        at = character(bytes, at);
      }
    }
  }

  const Shown& at(int row, int column) const { return cells_[index(row, column)]; }
  int erases() const { return erases_; }
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  int clears() const { return clears_; }

 private:
  std::array<Shown, kRows * kColumns> cells_{};
  int row_ = 1;
  int column_ = 1;
  int foreground_ = -1;
  int background_ = -1;
  bool cursorVisible_ = true;
  int clears_ = 0;
  int erases_ = 0;

  static std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }

  std::size_t escape(const std::string& bytes, std::size_t at) {
    if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
      ADD_FAILURE() << "ESC not followed by [ at " << at;
      return at + 1;
    }
    std::size_t end = at + 2;
    while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3F) ++end;
    if (end >= bytes.size() || bytes[end] < 0x40 || bytes[end] > 0x7E) {
      ADD_FAILURE() << "unterminated CSI at " << at;
      return bytes.size();
    }
    csi(bytes.substr(at + 2, end - at - 2), bytes[end]);
    return end + 1;
  }

  static std::vector<int> numbers(const std::string& parameters) {
    std::vector<int> out;
    if (parameters.empty()) return out;
    int value = 0;
    bool any = false;
    for (char c : parameters) {
      if (c == ';') {
        out.push_back(any ? value : -1);
        value = 0;
        any = false;
      } else {
        value = value * 10 + (c - '0');
        any = true;
      }
    }
    out.push_back(any ? value : -1);
    return out;
  }

  static int orDefault(const std::vector<int>& values, std::size_t i, int fallback) {
    return i < values.size() && values[i] > 0 ? values[i] : fallback;
  }

  void csi(const std::string& parameters, char final) {
    if (parameters == "?25" && (final == 'h' || final == 'l')) {
      cursorVisible_ = final == 'h';
      return;
    }
    if (!parameters.empty() && parameters[0] == '?') {
      ADD_FAILURE() << "unexpected private mode " << parameters << final;
      return;
    }
    const std::vector<int> values = numbers(parameters);
    switch (final) {
      case 'H':
        row_ = orDefault(values, 0, 1);
        column_ = orDefault(values, 1, 1);
        break;
      case 'A':
        row_ -= orDefault(values, 0, 1);
        break;
      case 'B':
        row_ += orDefault(values, 0, 1);
        break;
      case 'C':
        column_ += orDefault(values, 0, 1);
        break;
      case 'D':
        column_ -= orDefault(values, 0, 1);
        break;
      case 'G':
        column_ = orDefault(values, 0, 1);
        break;
      case 'J':
        EXPECT_EQ(parameters, "2");
        for (Shown& cell : cells_) cell = Shown{U' ', foreground_, background_};
        ++clears_;
        break;
      case 'm':
        sgr(values);
        break;
      case 'K': {
        // Erase to the start of the line ("1") or to its end (""), the
        // cursor's cell included.
        EXPECT_TRUE(parameters == "1" || parameters.empty()) << parameters;
        const int first = parameters.empty() ? column_ : 1;
        const int last = parameters.empty() ? kColumns : column_;
        for (int c = first; c <= last; ++c)
          cells_[index(row_, c)] = Shown{U' ', foreground_, background_};
        ++erases_;
        break;
      }
      case 'X': {
        // Erase characters: blanks in the current colours, cursor stays.
        const int count = orDefault(values, 0, 1);
        for (int c = column_; c < column_ + count && c <= kColumns; ++c) {
          cells_[index(row_, c)] = Shown{U' ', foreground_, background_};
        }
        ++erases_;
        break;
      }
      default:
        ADD_FAILURE() << "unexpected CSI final " << final;
    }
    EXPECT_TRUE(row_ >= 1 && row_ <= kRows && column_ >= 1 && column_ <= kColumns)
        << "cursor moved off the screen to " << row_ << "," << column_;
  }

  void sgr(const std::vector<int>& values) {
    if (values.empty()) {
      foreground_ = background_ = -1;
      return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int v = values[i];
      if (v == 0) {
        foreground_ = background_ = -1;
      } else if (v == 1) {
        foreground_ = kBold;
      } else if (v == 7) {
        background_ = kReverse;
      } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
        foreground_ = v;
      } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
        background_ = v;
      } else if ((v == 38 || v == 48) && i + 4 < values.size() && values[i + 1] == 2) {
        const int rgb = 0x1000000 | values[i + 2] << 16 | values[i + 3] << 8 | values[i + 4];
        (v == 38 ? foreground_ : background_) = rgb;
        i += 4;
      } else {
        ADD_FAILURE() << "unexpected SGR parameter " << v;
      }
    }
  }

  std::size_t character(const std::string& bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t glyph = lead < 0x80    ? lead
                     : lead >= 0xF0 ? lead & 0x07
                     : lead >= 0xE0 ? lead & 0x0F
                                    : lead & 0x1F;
    if (lead >= 0x80 && lead < 0xC2) ADD_FAILURE() << "bad UTF-8 lead byte at " << at;
    for (std::size_t k = 1; k < length; ++k) {
      if (at + k >= bytes.size() || (static_cast<unsigned char>(bytes[at + k]) & 0xC0) != 0x80) {
        ADD_FAILURE() << "truncated UTF-8 at " << at;
        return at + k;
      }
      glyph = glyph << 6 | (static_cast<unsigned char>(bytes[at + k]) & 0x3F);
    }
    EXPECT_FALSE(glyph >= 0x80 && glyph < 0xA0) << "C1 control character at " << at;
    cells_[index(row_, column_)] = Shown{glyph, foreground_, background_};
    // Autowrap is off: at the last column the cursor stays.
    if (column_ < kColumns) ++column_;
    return at + length;
  }
};

// PC colour to SGR, written out independently of the renderer's table.
constexpr std::array<int, 16> kForegroundSgr = {30, 34, 32, 36, 31, 35, 33, 37,
                                                90, 94, 92, 96, 91, 95, 93, 97};
constexpr std::array<int, 8> kBackgroundSgr = {40, 44, 42, 46, 41, 45, 43, 47};

// Checks that the terminal shows the frame, cell by cell, with its cursor.
// A cell that shows only its background (a blank, or a character in its own
// background colour) may be shown as any such cell.
void expectShows(const MiniTerminal& terminal, const Frame& frame) {
  int wrong = 0;
  auto showsBackgroundOnly = [](const MiniTerminal::Shown& shown) {
    return shown.glyph == U' ' || shown.foreground - 30 == shown.background - 40;
  };
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = frame.at(row, column);
      const MiniTerminal::Shown& shown = terminal.at(row, column);
      const bool backgroundOnly =
          cp437ToUnicode(cell.code) == U' ' || cell.foreground == cell.background;
      const bool right = shown.background == kBackgroundSgr[cell.background] &&
                         (backgroundOnly ? showsBackgroundOnly(shown)
                                         : shown.glyph == cp437ToUnicode(cell.code) &&
                                               shown.foreground == kForegroundSgr[cell.foreground]);
      if (!right && ++wrong <= 5) {
        ADD_FAILURE() << "cell " << row << "," << column << " shows U+" << std::hex
                      << int(shown.glyph) << std::dec << " in " << shown.foreground << "/"
                      << shown.background << ", frame has code " << int(cell.code) << " in "
                      << int(cell.foreground) << "/" << int(cell.background);
      }
    }
  }
  EXPECT_EQ(terminal.cursorVisible(), frame.cursorVisible);
  if (frame.cursorVisible) {
    EXPECT_EQ(terminal.row(), frame.cursorRow);
    EXPECT_EQ(terminal.column(), frame.cursorColumn > kColumns ? kColumns : frame.cursorColumn);
  }
}

Frame blankFrame() {
  Frame frame;
  for (Cell& cell : frame.cells) cell = Cell{' ', 7, 1};
  return frame;
}

TEST(Renderer, FirstFrameClearsAndDrawsEveryCell) {
  Frame frame = blankFrame();
  frame.at(1, 1).code = 201;
  frame.at(25, 80) = Cell{'Z', 15, 4};  // the corner that must not scroll
  frame.at(12, 40) = Cell{'A', 12, 1};
  Renderer renderer;
  MiniTerminal terminal;
  const std::string bytes = renderer.render(frame, false);
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u) << "starts with a reset and a clear";
  terminal.feed(bytes);
  expectShows(terminal, frame);
}

TEST(Renderer, OneChangedCellSendsOnlyThatCellWithItsMoveAndColours) {
  Frame frame = blankFrame();
  Renderer renderer;
  renderer.render(frame, false);
  frame.at(10, 40) = Cell{'X', 14, 2};
  EXPECT_EQ(renderer.render(frame, false), "\x1b[10;40H\x1b[93;42mX");
}

struct DiffCase {
  const char* name;
  std::vector<std::pair<int, int>> changed;  // row, column; drawn as 'A', 'B', ...
  std::uint8_t foreground;
  const char* expected;
};

TEST(Renderer, SendsTheShortestMovesAndOnlyChangedColours) {
  const std::vector<DiffCase> cases = {
      {"same colours as the last cell: no SGR", {{3, 5}}, 7, "\x1b[3;5HA"},
      {"adjacent cells: one move", {{3, 5}, {3, 6}, {3, 7}}, 7, "\x1b[3;5HABC"},
      {"a short gap in the same colours: written again", {{3, 5}, {3, 9}}, 7, "\x1b[3;5HA   B"},
      {"a longer gap: a relative move", {{3, 5}, {3, 12}}, 7, "\x1b[3;5HA\x1b[6CB"},
      {"a short gap in other colours: a move", {{3, 5}, {3, 7}}, 4, "\x1b[3;5H\x1b[31mA\x1b[CB"},
      {"column 1: the row alone", {{4, 1}}, 7, "\x1b[4HA"},
      {"home", {{1, 1}}, 7, "\x1b[HA"},
      {"next row, same column: down", {{3, 5}, {4, 6}}, 7, "\x1b[3;5HA\x1b[BB"},
      {"foreground only", {{2, 2}}, 4, "\x1b[2;2H\x1b[31mA"},
      {"last column, then the next row", {{7, 80}, {8, 1}}, 7, "\x1b[7;80HA\x1b[8HB"},
      {"bottom-right corner", {{25, 80}}, 7, "\x1b[25;80HA"},
  };
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(c.name);
    Frame frame = blankFrame();
    Renderer renderer;
    renderer.render(frame, false);
    char glyph = 'A';
    for (const auto& [row, column] : c.changed) {
      frame.at(row, column) = Cell{static_cast<std::uint8_t>(glyph++), c.foreground, 1};
    }
    EXPECT_EQ(renderer.render(frame, false), c.expected);
  }
}

TEST(Renderer, UnchangedFrameSendsNothing) {
  Frame frame = blankFrame();
  Renderer renderer;
  renderer.render(frame, false);
  EXPECT_EQ(renderer.render(frame, false), "");
  frame.cursorVisible = true;
  frame.cursorRow = 5;
  frame.cursorColumn = 10;
  EXPECT_EQ(renderer.render(frame, false), "\x1b[5;10H\x1b[?25h");
  EXPECT_EQ(renderer.render(frame, false), "");
}

TEST(Renderer, CursorIsPlacedShownAndHiddenAtTheEnd) {
  Frame frame = blankFrame();
  Renderer renderer;
  renderer.render(frame, false);
  frame.cursorVisible = true;
  frame.cursorRow = 6;
  frame.cursorColumn = 81;  // pending after column 80: shows on column 80
  EXPECT_EQ(renderer.render(frame, false), "\x1b[6;80H\x1b[?25h");
  // A change on one row while the cursor shows (a letter typed): drawn at
  // once, the cursor left showing.
  frame.at(2, 3).code = 'Q';
  frame.cursorColumn = 2;
  EXPECT_EQ(renderer.render(frame, false), "\x1b[2;3HQ\x1b[6;2H");
  // Changes on more rows: hidden for the drawing, shown after.
  frame.at(2, 3).code = 'R';
  frame.at(3, 3).code = 'S';
  EXPECT_EQ(renderer.render(frame, false), "\x1b[?25l\x1b[2;3HR\x1b[3;3HS\x1b[6;2H\x1b[?25h");
  frame.cursorVisible = false;
  EXPECT_EQ(renderer.render(frame, false), "\x1b[?25l");
}

struct ColourRow {
  int colour;
  const char* foreground;
  const char* background;  // nullptr: not a background colour
  const char* trueForeground;
  int indexed;  // the nearest cube or grey entry of the 256-colour palette
};

TEST(Renderer, MapsThePcPaletteToSgr) {
  const std::vector<ColourRow> rows = {
      {0, "30", "40", "38;2;0;0;0", 16},           {1, "34", "44", "38;2;0;0;170", 19},
      {2, "32", "42", "38;2;0;170;0", 34},         {3, "36", "46", "38;2;0;170;170", 37},
      {4, "31", "41", "38;2;170;0;0", 124},        {5, "35", "45", "38;2;170;0;170", 127},
      {6, "33", "43", "38;2;170;85;0", 130},       {7, "37", "47", "38;2;170;170;170", 248},
      {8, "90", nullptr, "38;2;85;85;85", 240},    {9, "94", nullptr, "38;2;85;85;255", 63},
      {10, "92", nullptr, "38;2;85;255;85", 83},   {11, "96", nullptr, "38;2;85;255;255", 87},
      {12, "91", nullptr, "38;2;255;85;85", 203},  {13, "95", nullptr, "38;2;255;85;255", 207},
      {14, "93", nullptr, "38;2;255;255;85", 227}, {15, "97", nullptr, "38;2;255;255;255", 231},
  };
  for (const ColourRow& row : rows) {
    SCOPED_TRACE(row.colour);
    EXPECT_EQ(sgrForeground(row.colour, ColourForm::Sixteen), row.foreground);
    EXPECT_EQ(sgrForeground(row.colour, ColourForm::Direct), row.trueForeground);
    EXPECT_EQ(nearestIndexedColour(row.colour), row.indexed);
    EXPECT_EQ(sgrForeground(row.colour, ColourForm::Indexed),
              "38;5;" + std::to_string(row.indexed));
    if (row.background != nullptr) {
      EXPECT_EQ(sgrBackground(row.colour, ColourForm::Sixteen), row.background);
      // The background takes the same VGA colour as the foreground.
      EXPECT_EQ(sgrBackground(row.colour, ColourForm::Direct),
                "48" + std::string(row.trueForeground).substr(2));
      EXPECT_EQ(sgrBackground(row.colour, ColourForm::Indexed),
                "48;5;" + std::to_string(row.indexed));
    }
  }
}

TEST(Renderer, TrueColourCellsCarryExactVgaColours) {
  Frame frame = blankFrame();
  Renderer renderer;
  renderer.render(frame, true);
  frame.at(1, 2) = Cell{'b', 6, 6};
  EXPECT_EQ(renderer.render(frame, true), "\x1b[1;2H\x1b[38;2;170;85;0;48;2;170;85;0mb");
}

TEST(Renderer, EveryCodeIsSentAsItsGlyphAndNeverAsAControlByte) {
  Frame frame = blankFrame();
  for (int code = 0; code < 256; ++code) {
    frame.cells[static_cast<std::size_t>(code)].code = static_cast<std::uint8_t>(code);
  }
  Renderer renderer;
  MiniTerminal terminal;
  const std::string bytes = renderer.render(frame, false);
  // Every byte below 0x20 must be the ESC of a sequence.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x20 || byte == 0x7F) {
      ASSERT_EQ(byte, 0x1B) << "at " << i;
      ASSERT_LT(i + 1, bytes.size());
      ASSERT_EQ(bytes[i + 1], '[') << "at " << i;
    }
  }
  terminal.feed(bytes);
  expectShows(terminal, frame);
  // Spot checks of the PC's pictures for control codes.
  EXPECT_EQ(terminal.at(1, 2).glyph, U'\u263A');   // 1: a smiley
  EXPECT_EQ(terminal.at(1, 28).glyph, U'\u2190');  // 27: a left arrow
  EXPECT_EQ(terminal.at(1, 1).glyph, U' ');        // 0: a blank
}

TEST(Renderer, InvalidateSendsEverythingAgain) {
  Frame frame = blankFrame();
  frame.at(5, 5) = Cell{'k', 11, 3};
  Renderer renderer;
  renderer.render(frame, false);
  ASSERT_EQ(renderer.render(frame, false), "");
  renderer.invalidate();
  // A terminal that lost everything (a resize, a resume) gets it all back.
  MiniTerminal scrambled;
  scrambled.feed("\x1b[1;1H\x1b[31;42mgarbage\x1b[?25h");
  scrambled.feed(renderer.render(frame, false));
  EXPECT_EQ(scrambled.clears(), 1);
  expectShows(scrambled, frame);
}

TEST(Renderer, ErasesRunsOfBlanksWhereTheTerminalCan) {
  Frame title;
  for (Cell& cell : title.cells) cell = Cell{' ', 7, 0};
  title.at(10, 35) = Cell{'F', 2, 0};
  Renderer renderer;
  renderer.setEraseCharacters(true);
  MiniTerminal terminal;
  const std::string first = renderer.render(title, false);
  terminal.feed(first);
  expectShows(terminal, title);
  EXPECT_LT(first.size(), 400u) << "a blank screen is a few erases, not 2000 blanks";

  Frame blue = blankFrame();  // every cell changes colour
  blue.at(1, 35) = Cell{'X', 6, 1};
  const std::string next = renderer.render(blue, false);
  terminal.feed(next);
  expectShows(terminal, blue);
  EXPECT_LT(next.size(), 40u) << "a clear in blue and the one letter";
  EXPECT_EQ(terminal.clears(), 2);

  // Blanks that change only their foreground look the same: nothing sent.
  for (int column = 1; column <= kColumns; ++column) blue.at(7, column).foreground = 15;
  EXPECT_EQ(renderer.render(blue, false), "");

  // Runs of blanks changing colour within rows are erased.
  const int erasesBeforeRuns = terminal.erases();
  for (int row = 10; row < 14; ++row) {
    for (int column = 20; column <= kColumns; ++column) blue.at(row, column) = Cell{' ', 7, 2};
  }
  terminal.feed(renderer.render(blue, false));
  expectShows(terminal, blue);
  EXPECT_EQ(terminal.erases(), erasesBeforeRuns + 4);

  // Fewer than eight changed blanks are written, not erased.
  const int erasesBefore = terminal.erases();
  for (int column = 10; column < 15; ++column) blue.at(5, column) = Cell{' ', 7, 4};
  terminal.feed(renderer.render(blue, false));
  expectShows(terminal, blue);
  EXPECT_EQ(terminal.erases(), erasesBefore);
}

TEST(Renderer, WithoutEraseEveryBlankIsWritten) {
  Frame frame = blankFrame();
  Renderer renderer;
  const std::string bytes = renderer.render(frame, false);
  EXPECT_EQ(bytes.find('X'), std::string::npos);
  EXPECT_GE(bytes.size(), 2000u);
}

// A frame whose cells are mostly on `screen`, with the sample cells of the
// monochrome test on row 3.
Frame monochromeSample(std::uint8_t screen) {
  Frame frame;
  for (Cell& cell : frame.cells) cell = Cell{' ', 7, screen};
  const Cell cells[] = {
      {'a', 7, 0},   // plain on black
      {'b', 15, 1},  // bright on blue
      {'c', 14, 0},  // bright on black
      {'d', 0, 7},   // black on grey (a highlight)
      {'e', 1, 1},   // blue on blue: hidden, and stays hidden
      {' ', 7, 4},   // a blank on red
  };
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    frame.at(3, static_cast<int>(i) + 1) = cells[i];
  }
  return frame;
}

TEST(Renderer, MonochromeShowsOtherBackgroundsInReverseAndBrightColoursInBold) {
  Renderer renderer;
  renderer.setEraseCharacters(true);
  renderer.setMonochrome(true);
  MiniTerminal terminal;
  // A black screen, then a blue one (as the catalogue's), then black again.
  for (const int screenBackground : {0, 1, 0}) {
    SCOPED_TRACE(screenBackground);
    const Frame frame = monochromeSample(static_cast<std::uint8_t>(screenBackground));
    const std::string bytes = renderer.render(frame, true);
    terminal.feed(bytes);
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const Cell& cell = frame.at(row, column);
        const MiniTerminal::Shown& shown = terminal.at(row, column);
        const bool hidden = cell.foreground == cell.background;
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        EXPECT_EQ(shown.glyph, hidden ? U' ' : cp437ToUnicode(cell.code));
        EXPECT_EQ(shown.foreground, cell.foreground >= 8 ? MiniTerminal::kBold : -1);
        EXPECT_EQ(shown.background,
                  cell.background != screenBackground ? MiniTerminal::kReverse : -1);
        if (::testing::Test::HasFailure()) return;
      }
    }
    // No colour, true or not: every SGR is made of 0, 1 and 7 alone.
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
      const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
      if (end == std::string::npos || bytes[end] != 'm') continue;
      const std::string parameters = bytes.substr(at + 2, end - at - 2);
      EXPECT_TRUE(parameters == "0" || parameters == "0;1" || parameters == "0;7" ||
                  parameters == "0;1;7")
          << parameters;
    }
  }
}

class RendererRandomEdits : public ::testing::TestWithParam<bool> {};

TEST_P(RendererRandomEdits, KeepTheTerminalInStep) {
  const bool erase = GetParam();
  std::mt19937 random(1234);
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Frame frame = blankFrame();
  Renderer renderer;
  renderer.setEraseCharacters(erase);
  MiniTerminal terminal;
  for (int step = 0; step < 300; ++step) {
    const int edits = step % 50 == 0 ? 2000 : pick(0, 40);
    for (int edit = 0; edit < edits; ++edit) {
      // Runs of neighbours as well as scattered cells.
      int row = pick(1, kRows);
      int column = pick(1, kColumns);
      // Long runs of blanks in one colour too, which an erase can cover.
      const bool blanks = pick(0, 3) == 0;
      const int run = blanks ? pick(1, 30) : pick(1, 6);
      const auto foreground = static_cast<std::uint8_t>(pick(0, 15));
      const auto background = static_cast<std::uint8_t>(pick(0, 7));
      for (int k = 0; k < run && column <= kColumns; ++k, ++column) {
        frame.at(row, column) = blanks ? Cell{' ', foreground, background}
                                       : Cell{static_cast<std::uint8_t>(pick(0, 255)),
                                              static_cast<std::uint8_t>(pick(0, 15)),
                                              static_cast<std::uint8_t>(pick(0, 7))};
      }
    }
    frame.cursorVisible = pick(0, 1) == 1;
    frame.cursorRow = pick(1, kRows);
    frame.cursorColumn = pick(1, kColumns + 1);
    if (step % 97 == 0) renderer.invalidate();
    terminal.feed(renderer.render(frame, false));
    SCOPED_TRACE(step);
    expectShows(terminal, frame);
    if (::testing::Test::HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererRandomEdits, ::testing::Bool());

}  // namespace
}  // namespace console
