// SPDX-License-Identifier: MIT
#include "bench/ideal_encoder.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "console/cp437.h"
#include "console/renderer.h"

namespace bench {

namespace {

using Terminal = IdealEncoder::Terminal;

constexpr const char* kShow = "\x1b[?25h";
constexpr const char* kHide = "\x1b[?25l";
constexpr const char* kEraseScreen = "\x1b[2J";
constexpr const char* kEraseLine = "\x1b[K";
constexpr const char* kFullScreenSetUp = "\x1b[?1049h\x1b[?7l";

// ESC [ H, ESC [ row H, or ESC [ row ; column H.
std::string cup(int row, int column) {
  if (column == 1) return row == 1 ? "\x1b[H" : "\x1b[" + std::to_string(row) + "H";
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string glyph(std::uint8_t code) {
  const char32_t unicode = console::cp437ToUnicode(code);
  const bool control = unicode < 0x20 || (unicode >= 0x7F && unicode < 0xA0);
  std::string out;
  console::appendUtf8(out, control ? U' ' : unicode);
  return out;
}

bool isBlank(const console::Cell& cell) { return cell.code == ' ' || cell.code == 0; }

// Whether the terminal must be told about the cell: exactly, or (when
// erasing is allowed) as it looks.
bool unchanged(const Terminal& terminal, const console::Frame& frame, int row, int column,
               bool byLooks) {
  if (!terminal.shown) return false;
  const console::Cell& shown = terminal.shown->at(row, column);
  const console::Cell& wanted = frame.at(row, column);
  if (shown == wanted) return true;
  return byLooks && isBlank(shown) && isBlank(wanted) && shown.background == wanted.background;
}

void moveTo(Terminal& terminal, std::string& out, int row, int column) {
  if (terminal.row == row && terminal.column == column) return;
  terminal.row = row;
  terminal.column = column;
  out += cup(row, column);
}

// ESC [ fg ; bg m with only what differs.
void setColours(Terminal& terminal, std::string& out, std::optional<int> foreground,
                int background) {
  std::string parameters;
  if (foreground && terminal.foreground != foreground) {
    parameters += console::sgrForeground(*foreground, terminal.form);
    terminal.foreground = foreground;
  }
  if (terminal.background != background) {
    if (!parameters.empty()) parameters += ';';
    parameters += console::sgrBackground(background, terminal.form);
    terminal.background = background;
  }
  if (!parameters.empty()) out += "\x1b[" + parameters + "m";
}

// Moves to the cell. With `fill`, a short hop along the row rewrites the
// unchanged cells between instead, where that is shorter than a CUP and
// needs no change of colour.
void reach(Terminal& terminal, std::string& out, const console::Frame& frame, int row, int column,
           bool fill) {
  if (fill && terminal.row == row && terminal.column && *terminal.column < column) {
    std::string rewrite;
    bool samePen = true;
    for (int between = *terminal.column; between < column && samePen; ++between) {
      const console::Cell& cell = frame.at(row, between);
      samePen = terminal.background == cell.background &&
                (isBlank(cell) || terminal.foreground == cell.foreground);
      rewrite += glyph(cell.code);
    }
    if (samePen && rewrite.size() < cup(row, column).size()) {
      terminal.column = column;
      out += rewrite;
      return;
    }
  }
  moveTo(terminal, out, row, column);
}

void writeCell(Terminal& terminal, std::string& out, const console::Frame& frame, int row,
               int column, bool fill) {
  const console::Cell& cell = frame.at(row, column);
  reach(terminal, out, frame, row, column, fill);
  setColours(terminal, out, cell.foreground, cell.background);
  out += glyph(cell.code);
  // Where the cursor stands after the last column differs between
  // terminals: unknown, as the programs treat it.
  terminal.column = column < console::kColumns ? std::optional<int>(column + 1) : std::nullopt;
}

// The first column of the row's run of trailing blanks in one background.
int trailingBlanks(const console::Frame& frame, int row) {
  int start = console::kColumns + 1;
  while (start > 1 && isBlank(frame.at(row, start - 1)) &&
         frame.at(row, start - 1).background == frame.at(row, console::kColumns).background) {
    --start;
  }
  return start;
}

void encodeRow(Terminal& terminal, std::string& out, const console::Frame& frame, int row,
               bool erase) {
  const int tail = erase ? trailingBlanks(frame, row) : console::kColumns + 1;
  for (int column = 1; column < tail; ++column) {
    if (!unchanged(terminal, frame, row, column, erase))
      writeCell(terminal, out, frame, row, column, erase);
  }
  int firstChange = tail;
  while (firstChange <= console::kColumns && unchanged(terminal, frame, row, firstChange, true)) {
    ++firstChange;
  }
  if (firstChange > console::kColumns) return;
  // The tail's changes either way; the shorter is taken.
  Terminal written = terminal;
  std::string writing;
  for (int column = firstChange; column <= console::kColumns; ++column) {
    if (!unchanged(written, frame, row, column, true))
      writeCell(written, writing, frame, row, column, true);
  }
  Terminal erased = terminal;
  std::string erasing;
  reach(erased, erasing, frame, row, firstChange, true);
  setColours(erased, erasing, std::nullopt, frame.at(row, console::kColumns).background);
  erasing += kEraseLine;
  const bool eraseIt = erasing.size() < writing.size();
  terminal = eraseIt ? erased : written;
  out += eraseIt ? erasing : writing;
}

void placeCursor(Terminal& terminal, std::string& out, const console::Frame& frame) {
  if (frame.cursorVisible) {
    moveTo(terminal, out, frame.cursorRow, std::min(frame.cursorColumn, console::kColumns));
    if (!terminal.cursorShown) out += kShow;
    terminal.cursorShown = true;
  } else if (terminal.cursorShown) {
    out += kHide;
    terminal.cursorShown = false;
  }
}

std::string encode(Terminal& terminal, const console::Frame& frame, bool erase) {
  std::string out;
  for (int row = 1; row <= console::kRows; ++row) encodeRow(terminal, out, frame, row, erase);
  placeCursor(terminal, out, frame);
  terminal.shown = frame;
  return out;
}

// Erases the screen in the background most of its blanks have, then
// encodes the frame over that.
std::string encodeAfterErase(Terminal& terminal, const console::Frame& frame) {
  std::map<int, int> blanks;
  for (const console::Cell& cell : frame.cells) {
    if (isBlank(cell)) ++blanks[cell.background];
  }
  if (blanks.empty()) return encode(terminal, frame, true);
  const int background =
      std::max_element(blanks.begin(), blanks.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  std::string out;
  setColours(terminal, out, std::nullopt, background);
  out += kEraseScreen;
  console::Frame blank;
  for (console::Cell& cell : blank.cells)
    cell = console::Cell{' ', 7, static_cast<std::uint8_t>(background)};
  terminal.shown = blank;
  return out + encode(terminal, frame, true);
}

}  // namespace

IdealUpdate IdealEncoder::advance(const console::Frame& frame, const std::string& setUp) {
  IdealUpdate update;
  update.cells = setUp + encode(cellsOnly_, frame, false);
  // The erasing way keeps a terminal of its own: its pen and cursor end up
  // elsewhere than the cells-only way's.
  Terminal lines = erasing_;
  Terminal screen = erasing_;
  Terminal cells = erasing_;
  const std::string candidates[] = {encode(lines, frame, true), encodeAfterErase(screen, frame),
                                    encode(cells, frame, false)};
  const Terminal* after[] = {&lines, &screen, &cells};
  std::size_t best = 0;
  for (std::size_t index = 1; index < std::size(candidates); ++index) {
    if (candidates[index].size() < candidates[best].size()) best = index;
  }
  update.withErase = setUp + candidates[best];
  erasing_ = *after[best];
  return update;
}

IdealUpdate IdealEncoder::first(const console::Frame& frame) {
  const console::ColourForm form = cellsOnly_.form;
  cellsOnly_ = Terminal{};
  erasing_ = Terminal{};
  cellsOnly_.form = form;
  erasing_.form = form;
  return advance(frame, kFullScreenSetUp);
}

IdealUpdate IdealEncoder::next(const console::Frame& frame) { return advance(frame, ""); }

}  // namespace bench
