// SPDX-License-Identifier: MIT
// Turns frames into the bytes that show them on an ANSI terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.h"
#include "console/terminal_charset.h"

namespace console {

// Pure: remembers what the terminal shows and answers, for the next frame,
// the bytes that bring the terminal there. Only changed cells are sent;
// colour codes and cursor moves are left out where the terminal already
// stands right. Every cell goes out as its CP437 glyph in the terminal's
// character set (see terminal_charset.h), so no cell can ever reach the
// terminal as a raw control byte.
//
// It assumes the 80x25 screen sits at the terminal's top-left corner with
// autowrap switched off (ESC[?7l), so that column 80 of row 25 can be
// written without scrolling.
class Renderer {
 public:
  // The bytes that bring the terminal from what it shows to `next`. With
  // `trueColour` the colours go out as the exact VGA RGB values; otherwise
  // as the 16 standard SGR colours.
  std::string render(const Frame& next, bool trueColour);

  // Forgets what the terminal shows: the next render clears the terminal
  // and sends every cell. For after a resize, a resume, or anything else
  // that wrote to the terminal behind the renderer's back.
  void invalidate();

  // Whether the terminal erases characters (ECH, ESC[nX) in the current
  // background colour. Where it does, runs of blanks go out as one erase
  // instead of one blank per cell.
  void setEraseCharacters(bool erase) { eraseCharacters_ = erase; }

  // How many rows of the frame the terminal shows (25, or 24 in a 24-row
  // window); the rows below are never drawn.
  void setRows(int rows);

  // For a terminal without colours (or a user who asks for none): colours
  // become attributes, reverse video for any background but the one most of
  // the screen has, and bold for a bright foreground, so highlights and bars
  // stay visible.
  void setMonochrome(bool on);

  // The terminal's character set (UTF-8 unless told otherwise).
  void setCharset(const TerminalCharset& charset);

 private:
  struct Pen {
    std::uint8_t foreground;
    std::uint8_t background;
    bool trueColour;
    friend bool operator==(const Pen&, const Pen&) = default;
  };

  // What the terminal shows; empty when unknown.
  std::optional<Frame> front_;
  // Terminal state as left by the previous render, where known.
  std::optional<Pen> pen_;
  std::optional<int> row_;
  std::optional<int> column_;
  std::optional<bool> cursorShown_;
  bool eraseCharacters_ = false;
  int rows_ = kRows;
  bool monochrome_ = false;
  std::uint8_t screenBackground_ = 0;  // shown as the terminal's own, when monochrome
  TerminalCharset charset_;
  bool shifted_ = false;  // the line-drawing set is in use

  std::string bestMove(int row, int column) const;
  void moveTo(std::string& out, int row, int column);
  bool rewriteGap(std::string& out, const Frame& next, int row, int column, bool trueColour);
  int blankRun(const Frame& next, bool full, int row, int column) const;
  int blankLead(const Frame& next, bool full, int row, int column) const;
  // Erasing fills with the background colour, which a monochrome screen
  // does not use, so there every blank is written.
  bool erasing() const { return eraseCharacters_ && !monochrome_; }
  static std::uint8_t mostCommonBackground(const Frame& frame);
  Pen penOf(const Cell& cell, bool trueColour) const;
  std::uint8_t shownCode(const Cell& cell) const;
  void appendGlyph(std::string& out, const Cell& cell);
  void setPen(std::string& out, Pen pen);
  void placeCursor(std::string& out, const Frame& next);
};

// The SGR parameters that select a PC palette colour (foreground 0-15,
// background 0-7; brighter backgrounds take the bright SGR forms). With
// `trueColour`, the exact VGA colour.
std::string sgrForeground(int colour, bool trueColour);
std::string sgrBackground(int colour, bool trueColour);

}  // namespace console
