// SPDX-License-Identifier: MIT
#include "console/renderer.h"

#include <array>
#include <string_view>

#include "console/cp437.h"
#include "console/palette.h"

namespace console {

namespace {

// The PC numbers its colours blue-green-red; ANSI numbers them
// red-green-blue. Index: PC colour 0-7; value: ANSI colour 0-7.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The 256-colour palette as terminals set it up: 16 colours of their own,
// then a 6x6x6 cube and a ramp of 24 greys.
constexpr palette::Rgb shadeOfIndex(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
  return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

constexpr int squaredDistance(const palette::Rgb& a, const palette::Rgb& b) {
  return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
         (a.blue - b.blue) * (a.blue - b.blue);
}

// For each PC colour, the cube or grey entry nearest its shade. The first 16
// entries are left alone: they are the terminal's own 16 colours, whose
// shades are what this is to get away from.
constexpr std::array<int, 16> kIndexedOfPc = [] {
  std::array<int, 16> nearest{};
  for (std::size_t colour = 0; colour < nearest.size(); ++colour) {
    int best = 16;
    for (int index = 17; index < 256; ++index) {
      if (squaredDistance(shadeOfIndex(index), palette::kVga[colour]) <
          squaredDistance(shadeOfIndex(best), palette::kVga[colour])) {
        best = index;
      }
    }
    nearest[colour] = best;
  }
  return nearest;
}();

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kHideCursor = "\x1b[?25l";
// Reset the colours before clearing, so the parts of a larger terminal
// outside the 80x25 screen take the terminal's own background.
constexpr std::string_view kResetAndClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kResetAndHome = "\x1b[0m\x1b[H";
constexpr std::string_view kClearScreen = "\x1b[2J";
constexpr std::string_view kEraseToLineStart = "\x1b[1K";
constexpr std::string_view kEraseToLineEnd = "\x1b[K";
// Designating the line-drawing set as G0, the set in use, and the plain
// set again. (Designating it as G1 and shifting with SO and SI would be
// shorter, but a terminal reading a single-byte locale may show its upper
// half through G1, and the locale's own characters must stay.)
constexpr std::string_view kLineDrawingIn = "\x1b(0";
constexpr std::string_view kLineDrawingOut = "\x1b(B";

// Below this many changed blanks in a row, writing them beats erasing them
// (the erase and the move after it cost about as much).
constexpr int kShortestErase = 7;
constexpr int kShortestRowEndErase = 5;
constexpr int kShortestLeadErase = 4;
// Below this many changed cells, a clear of the whole screen is not even
// worked out: it could not pay.
constexpr int kShortestClear = 40;

void appendNumber(std::string& out, int value) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 12);
  while (count > 0) out += digits[--count];
}

std::string trueColourParameters(int lead, int colour) {
  const palette::Rgb& rgb = palette::kVga[static_cast<std::size_t>(colour & 15)];
  std::string out;
  appendNumber(out, lead);
  out += ";2;";
  appendNumber(out, rgb.red);
  out += ';';
  appendNumber(out, rgb.green);
  out += ';';
  appendNumber(out, rgb.blue);
  return out;
}

std::string indexedParameters(int lead, int colour) {
  std::string out;
  appendNumber(out, lead);
  out += ";5;";
  appendNumber(out, nearestIndexedColour(colour));
  return out;
}

// The 16-colour SGR code of a PC colour: `normal` + ANSI colour for 0-7,
// `bright` + ANSI colour for 8-15.
std::string paletteParameter(int colour, int normal, int bright) {
  const int masked = colour & 15;
  const int ansi = kAnsiOfPc[static_cast<std::size_t>(masked & 7)];
  std::string out;
  appendNumber(out, (masked < 8 ? normal : bright) + ansi);
  return out;
}

// A cursor movement sequence: CSI, an optional count, the final byte. A
// count of 1 is the default and is left out.
std::string relativeMove(int count, char final) {
  std::string out(kCsi);
  if (count != 1) appendNumber(out, count);
  out += final;
  return out;
}

std::string absoluteMove(int row, int column) {
  std::string out(kCsi);
  if (column == 1) {
    // Column 1 is CUP's default, and so is row 1.
    if (row != 1) appendNumber(out, row);
  } else {
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
  }
  out += 'H';
  return out;
}

// The character a terminal shows for a cell. A glyph table that ever
// answered a C0 or C1 control character would let a cell act on the
// terminal instead of showing, so such an answer becomes a blank.
char32_t glyphOf(std::uint8_t code) {
  const char32_t glyph = cp437ToUnicode(code);
  const bool control = glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0);
  const bool invalid = (glyph >= 0xD800 && glyph < 0xE000) || glyph > 0x10FFFF;
  return control || invalid ? U' ' : glyph;
}

}  // namespace

int nearestIndexedColour(int colour) { return kIndexedOfPc[static_cast<std::size_t>(colour & 15)]; }

namespace {

// One colour's SGR parameters: `lead` (38 or 48) for the 256-colour and
// 24-bit forms, `normal` and `bright` (30/90 or 40/100) for the 16 colours.
std::string sgrColour(int colour, ColourForm form, int lead, int normal, int bright) {
  switch (form) {
    case ColourForm::Direct:
      return trueColourParameters(lead, colour);
    case ColourForm::Indexed:
      return indexedParameters(lead, colour);
    case ColourForm::Sixteen:
      break;
  }
  return paletteParameter(colour, normal, bright);
}

}  // namespace

std::string sgrForeground(int colour, ColourForm form) {
  return sgrColour(colour, form, 38, 30, 90);
}

std::string sgrBackground(int colour, ColourForm form) {
  return sgrColour(colour, form, 48, 40, 100);
}

void Renderer::invalidate() {
  front_.reset();
  pen_.reset();
  row_.reset();
  column_.reset();
  cursorShown_.reset();
}

void Renderer::setRows(int rows) {
  const int fitted = rows < 1 ? 1 : (rows > kRows ? kRows : rows);
  if (fitted == rows_) return;
  rows_ = fitted;
  invalidate();
}

std::string Renderer::render(const Frame& next, bool trueColour) {
  const ColourForm form = trueColour
                              ? ColourForm::Direct
                              : (indexedColours_ ? ColourForm::Indexed : ColourForm::Sixteen);
  if (monochrome_) {
    // The background most of the screen has shows as the terminal's own;
    // where it changes, every cell may change its attributes.
    const std::uint8_t background = mostCommonBackground(next);
    if (background != screenBackground_) {
      screenBackground_ = background;
      invalidate();
    }
  }
  const std::optional<Cell> blank = erasing() ? clearingBlank(next) : std::nullopt;
  if (!blank) return update(next, form, std::nullopt);
  // A new screen, or most of one, may cost less as a clear in its own
  // background and the rest drawn on that: both are worked out and the
  // shorter one sent.
  Renderer cleared = *this;
  std::string withClear = cleared.update(next, form, blank);
  std::string changes = update(next, form, std::nullopt);
  if (withClear.size() < changes.size()) {
    *this = std::move(cleared);
    return withClear;
  }
  return changes;
}

// The blank most of `next`'s blank cells are, where enough cells changed
// for a clear in its colour to be worth working out; else nothing. In a
// window larger than the screen a clear reaches beyond it, so there only
// black, the rest of the window's colour as near as can be, is used.
std::optional<Cell> Renderer::clearingBlank(const Frame& next) const {
  std::array<int, 256> counts{};  // by foreground and background
  int changed = 0;
  for (std::size_t i = 0; i < next.cells.size(); ++i) {
    const Cell& cell = next.cells[i];
    if (front_ && looksUnchanged(front_->cells[i], cell)) continue;
    ++changed;
    if (glyphOf(cell.code) == U' ') ++counts[(cell.background & 15) * 16 + (cell.foreground & 15)];
  }
  if (changed < kShortestClear) return std::nullopt;
  std::size_t most = 0;
  for (std::size_t pair = 1; pair < counts.size(); ++pair) {
    if (counts[pair] > counts[most]) most = pair;
  }
  const Cell blank{' ', static_cast<std::uint8_t>(most % 16), static_cast<std::uint8_t>(most / 16)};
  if (counts[most] == 0 || (windowLarger_ && blank.background != 0)) return std::nullopt;
  return blank;
}

std::string Renderer::update(const Frame& next, ColourForm form, std::optional<Cell> clearTo) {
  std::string out;
  bool full = !front_;
  if (full && clearTo) {
    // The clear below is the only one needed.
    out += kResetAndHome;
    shifted_ = false;
    pen_.reset();
    row_ = 1;
    column_ = 1;
  } else if (full) {
    out += kResetAndClear;
    shifted_ = false;
    pen_.reset();
    row_ = 1;
    column_ = 1;
  }
  // Whether every change is on one row.
  bool oneRow = !full && !clearTo;
  for (int row = 1, changedRow = 0; oneRow && row <= rows_; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (looksUnchanged(front_->at(row, column), next.at(row, column))) continue;
      oneRow = changedRow == 0 || changedRow == row;
      changedRow = row;
      break;
    }
  }
  if (clearTo) {
    // Where the terminal clears in the current background, a clear in the
    // screen's own leaves only the rest to draw.
    if (cursorShown_.value_or(true)) {
      out += kHideCursor;
      cursorShown_ = false;
    }
    setPen(out, penOf(*clearTo, form));
    out += kClearScreen;
    front_.emplace();
    for (Cell& cell : front_->cells) cell = *clearTo;
    full = false;
  }
  for (int row = 1; row <= rows_; ++row) {
    int forced = 0;  // a cell an erase has just blanked, to draw again
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = next.at(row, column);
      if (!full && looksUnchanged(front_->at(row, column), cell) && column != forced) continue;
      // A visible cursor hopping from cell to cell while they are drawn
      // flickers; hide it for the drawing and place it once at the end.
      // Changes on one row alone (a letter typed where the cursor stands)
      // are drawn at once, without.
      if (cursorShown_.value_or(true) && !oneRow) {
        out += kHideCursor;
        cursorShown_ = false;
      }
      if (const int end = blankLead(next, full, row, column); end > 0) {
        // Blanks from column 1 up to text: erase to the start of the line
        // from the text's first cell, then draw that cell.
        moveTo(out, row, end + 1);
        setPen(out, penOf(cell, form));
        out += kEraseToLineStart;
        forced = end + 1;
        column = end;
        continue;
      }
      if (const int run = blankRun(next, full, row, column); run > 0) {
        moveTo(out, row, column);
        setPen(out, penOf(cell, form));
        if (column + run - 1 == kColumns && !windowLarger_) {
          // To the end of the line, which is the screen's last column.
          out += kEraseToLineEnd;
        } else {
          out += kCsi;
          appendNumber(out, run);
          out += 'X';
        }
        // The erase leaves the cursor where it was.
        column += run - 1;
        continue;
      }
      if (!rewriteGap(out, next, row, column, form)) moveTo(out, row, column);
      setPen(out, penOf(cell, form));
      appendGlyph(out, cell);
      // With autowrap off the cursor stays put after the last column; not
      // every terminal agrees on that, so the next cell moves explicitly.
      if (column < kColumns) {
        column_ = column + 1;
      } else {
        column_.reset();
      }
    }
  }
  if (shifted_) {
    out += kLineDrawingOut;  // whatever is written next, by anyone, is plain text
    shifted_ = false;
  }
  placeCursor(out, next);
  front_ = next;
  return out;
}

int Renderer::blankRun(const Frame& next, bool full, int row, int column) const {
  if (!erasing()) return 0;
  const Cell& first = next.at(row, column);
  if (glyphOf(first.code) != U' ') return 0;
  int length = 0;
  int changed = 0;
  for (int c = column; c <= kColumns; ++c) {
    const Cell& cell = next.at(row, c);
    if (glyphOf(cell.code) != U' ' || cell.background != first.background) break;
    ++length;
    if (full || !looksUnchanged(front_->at(row, c), cell)) ++changed;
  }
  // A run that ends the row needs no move after it, so it pays sooner.
  const bool endsRow = column + length - 1 == kColumns;
  return changed >= (endsRow ? kShortestRowEndErase : kShortestErase) ? length : 0;
}

// Where the row is blank in one colour from column 1 to beyond `column`,
// and text follows on the row: the last blank column, when enough of the
// blanks changed to make one erase worth it; else 0.
int Renderer::blankLead(const Frame& next, bool full, int row, int column) const {
  if (!erasing()) return 0;
  const Cell& first = next.at(row, column);
  auto sameBlank = [&first](const Cell& cell) {
    return glyphOf(cell.code) == U' ' && cell.background == first.background;
  };
  if (!sameBlank(first)) return 0;
  for (int c = 1; c < column; ++c) {
    if (!sameBlank(next.at(row, c))) return 0;
  }
  int end = column;
  int changed = 0;
  while (end <= kColumns && sameBlank(next.at(row, end))) {
    if (full || !looksUnchanged(front_->at(row, end), next.at(row, end))) ++changed;
    ++end;
  }
  if (end > kColumns) return 0;  // blank to the end: an erase of characters
  return changed >= kShortestLeadErase ? end - 1 : 0;
}

// Unchanged cells between the cursor and the next change on the same row
// cost one byte each when they are plain text in the current colours;
// writing them again can be cheaper than moving over them.
bool Renderer::rewriteGap(std::string& out, const Frame& next, int row, int column,
                          ColourForm form) {
  if (row_ != row || !column_ || *column_ >= column || !pen_) return false;
  std::string gap;
  for (int c = *column_; c < column; ++c) {
    const Cell& cell = next.at(row, c);
    if (!(penOf(cell, form) == *pen_)) return false;
    if (charset_.utf8()) {
      appendUtf8(gap, glyphOf(shownCode(cell)));
    } else {
      // Kept simple: no switching between character sets inside a gap.
      const GlyphBytes& glyph = charset_.glyph(shownCode(cell));
      if (glyph.lineDrawing || shifted_) return false;
      gap += glyph.bytes;
    }
  }
  if (gap.size() >= bestMove(row, column).size()) return false;
  out += gap;
  column_ = column;
  return true;
}

std::string Renderer::bestMove(int row, int column) const {
  std::string best = absoluteMove(row, column);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (row_ == row && column_) {
    const int step = column - *column_;
    consider(relativeMove(step > 0 ? step : -step, step > 0 ? 'C' : 'D'));
    consider(relativeMove(column, 'G'));
  }
  if (column_ == column && row_) {
    const int step = row - *row_;
    consider(relativeMove(step > 0 ? step : -step, step > 0 ? 'B' : 'A'));
  }
  return best;
}

void Renderer::moveTo(std::string& out, int row, int column) {
  if (row_ == row && column_ == column) return;
  out += bestMove(row, column);
  row_ = row;
  column_ = column;
}

Renderer::Pen Renderer::penOf(const Cell& cell, ColourForm form) const {
  if (!monochrome_) return Pen{cell.foreground, cell.background, form};
  // Without colours: a cell on any background but the screen's own in
  // reverse video, a bright foreground in bold. Cells alike in those look
  // alike.
  const bool bold = cell.foreground >= 8;
  const bool reverse = cell.background != screenBackground_;
  return Pen{static_cast<std::uint8_t>(bold ? 15 : 7), static_cast<std::uint8_t>(reverse ? 7 : 0),
             ColourForm::Sixteen};
}

// Blanks look alike whatever their foreground: only the background shows.
// So does a character drawn in its own background colour.
bool Renderer::looksUnchanged(const Cell& shown, const Cell& wanted) const {
  if (shown == wanted) return true;
  auto looksBlank = [this](const Cell& cell) {
    return glyphOf(shownCode(cell)) == U' ' || (!monochrome_ && cell.foreground == cell.background);
  };
  return looksBlank(shown) && looksBlank(wanted) &&
         penOf(shown, ColourForm::Sixteen).background ==
             penOf(wanted, ColourForm::Sixteen).background;
}

std::uint8_t Renderer::shownCode(const Cell& cell) const {
  // A character drawn in its own background colour is hidden; so it stays
  // where attributes stand in for the colours.
  if (monochrome_ && cell.foreground == cell.background) return ' ';
  return cell.code;
}

void Renderer::appendGlyph(std::string& out, const Cell& cell) {
  const std::uint8_t code = shownCode(cell);
  if (charset_.utf8()) {
    appendUtf8(out, glyphOf(code));
    return;
  }
  const GlyphBytes& glyph = charset_.glyph(code);
  if (glyph.lineDrawing != shifted_) {
    out += glyph.lineDrawing ? kLineDrawingIn : kLineDrawingOut;
    shifted_ = glyph.lineDrawing;
  }
  out += glyph.bytes;
}

void Renderer::setCharset(const TerminalCharset& charset) {
  charset_ = charset;
  invalidate();
}

std::uint8_t Renderer::mostCommonBackground(const Frame& frame) {
  std::array<int, 16> counts{};
  for (const Cell& cell : frame.cells) ++counts[cell.background & 15];
  std::size_t most = 0;
  for (std::size_t colour = 1; colour < counts.size(); ++colour) {
    if (counts[colour] > counts[most]) most = colour;
  }
  return static_cast<std::uint8_t>(most);
}

void Renderer::setIndexedColours(bool on) {
  if (on == indexedColours_) return;
  indexedColours_ = on;
  invalidate();
}

void Renderer::setMonochrome(bool on) {
  if (on == monochrome_) return;
  monochrome_ = on;
  invalidate();
}

void Renderer::setPen(std::string& out, Pen pen) {
  if (pen_ == pen) return;
  if (monochrome_) {
    // Attributes are set afresh each time: switching one off (SGR 22, 27)
    // is not known to the oldest terminals.
    out += kCsi;
    out += '0';
    if (pen.foreground >= 8) out += ";1";
    if (pen.background != 0) out += ";7";
    out += 'm';
    pen_ = pen;
    return;
  }
  const bool all = !pen_ || pen_->form != pen.form;
  std::string parameters;
  if (all || pen_->foreground != pen.foreground) {
    parameters += sgrForeground(pen.foreground, pen.form);
  }
  if (all || pen_->background != pen.background) {
    if (!parameters.empty()) parameters += ';';
    parameters += sgrBackground(pen.background, pen.form);
  }
  out += kCsi;
  out += parameters;
  out += 'm';
  pen_ = pen;
}

void Renderer::placeCursor(std::string& out, const Frame& next) {
  if (!next.cursorVisible) {
    if (cursorShown_.value_or(true)) {
      out += kHideCursor;
      cursorShown_ = false;
    }
    return;
  }
  // A pending cursor (column 81, after a character in column 80) shows on
  // the last column, as the PC shows it.
  const int row = next.cursorRow < 1 ? 1 : (next.cursorRow > rows_ ? rows_ : next.cursorRow);
  const int column =
      next.cursorColumn < 1 ? 1 : (next.cursorColumn > kColumns ? kColumns : next.cursorColumn);
  moveTo(out, row, column);
  if (!cursorShown_.value_or(false)) {
    out += kShowCursor;
    cursorShown_ = true;
  }
}

}  // namespace console
