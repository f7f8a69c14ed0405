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
// How colours are named to the terminal.
enum class ColourForm : std::uint8_t {
  Sixteen,  // the 16 standard SGR colours, in the terminal's own shades
  Indexed,  // the 256-colour palette's entries nearest the PC's shades
  Direct,   // the PC's shades exactly, as 24-bit colour
};

class Renderer {
 public:
  // The bytes that bring the terminal from what it shows to `next`. With
  // `trueColour` the colours go out as the exact VGA RGB values; otherwise
  // as 256-colour indices where set so (setIndexedColours), else as the 16
  // standard SGR colours.
  std::string render(const Frame& next, bool trueColour);

  // Whether the terminal has the 256-colour palette. Its cube and grey
  // ramp hold shades near the PC's, which many terminals' own 16 colours
  // are not (blue #0000EE, grey #E5E5E5 against bright white), so colours
  // go out as those entries.
  void setIndexedColours(bool on);

  // Whether the window reaches beyond the 80x25 screen; a clear there
  // colours the rest of the window too, so only black is cleared in.
  void setWindowLarger(bool larger) { windowLarger_ = larger; }

  // Forgets what the terminal shows: the next render clears the terminal
  // and sends every cell. For after a resize, a resume, or anything else
  // that wrote to the terminal behind the renderer's back.
  void invalidate();

  // Whether the terminal erases (ECH, EL, ED) in the current background
  // colour, as terminfo's "bce" says. Where it does, runs of blanks go out
  // as one erase instead of one blank per cell, and a new screen may go out
  // as a clear in its own background and the rest drawn on that.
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
    ColourForm form;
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
  bool indexedColours_ = false;
  bool windowLarger_ = false;
  std::uint8_t screenBackground_ = 0;  // shown as the terminal's own, when monochrome
  TerminalCharset charset_;
  bool shifted_ = false;  // the line-drawing set is in use

  std::string bestMove(int row, int column) const;
  void moveTo(std::string& out, int row, int column);
  // The bytes for `next`, with a clear to `clearTo` first where given.
  std::string update(const Frame& next, ColourForm form, std::optional<Cell> clearTo);
  std::optional<Cell> clearingBlank(const Frame& next) const;
  bool rewriteGap(std::string& out, const Frame& next, int row, int column, ColourForm form);
  int blankRun(const Frame& next, bool full, int row, int column) const;
  int blankLead(const Frame& next, bool full, int row, int column) const;
  // Erasing fills with the background colour, which a monochrome screen
  // does not use, so there every blank is written.
  bool erasing() const { return eraseCharacters_ && !monochrome_; }
  static std::uint8_t mostCommonBackground(const Frame& frame);
  Pen penOf(const Cell& cell, ColourForm form) const;
  bool looksUnchanged(const Cell& shown, const Cell& wanted) const;
  std::uint8_t shownCode(const Cell& cell) const;
  void appendGlyph(std::string& out, const Cell& cell);
  void setPen(std::string& out, Pen pen);
  void placeCursor(std::string& out, const Frame& next);
};

// The SGR parameters that select a PC palette colour (foreground 0-15,
// background 0-7; brighter backgrounds take the bright SGR forms) in the
// given form.
std::string sgrForeground(int colour, ColourForm form);
std::string sgrBackground(int colour, ColourForm form);

// The entry of the 256-colour palette's cube or grey ramp nearest a PC
// colour's shade.
int nearestIndexedColour(int colour);

}  // namespace console
