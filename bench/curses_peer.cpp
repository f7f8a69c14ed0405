// SPDX-License-Identifier: MIT
// The ncurses peer: shows a recorded sequence of 25x80 screens through
// ncurses' own optimised refresh, one screen per key, so the harness can
// set what an ncurses program sends beside what ours send for the same
// screens. Benchmark-only; the products never link ncurses.
//
//   curses_peer FRAMES
//
// Shows frame 0, then reads one key (whatever one read() of the terminal
// returns) before each further frame; the key after the last frame ends it.
#include <curses.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <exception>
#include <vector>

#include "bench/frame_file.h"
#include "console/cp437.h"
#include "console/renderer.h"

namespace {

// The PC numbers its colours blue-green-red, the terminal red-green-blue;
// 8-15 are the bright forms, which a 256-colour terminal has as 8-15.
constexpr std::array<short, 8> kCursesOfPc = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                              COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                              COLOR_YELLOW, COLOR_WHITE};

// On a 256-colour terminal the products show the palette's entries nearest
// the PC's shades; the peer shows the same.
short cursesColour(int pc) {
  if (COLORS >= 256) return static_cast<short>(console::nearestIndexedColour(pc));
  const short base = kCursesOfPc[static_cast<std::size_t>(pc & 7)];
  return static_cast<short>((pc & 8) != 0 ? base + 8 : base);
}

// One pair per foreground (16) and background (16) combination; pair 0 is
// ncurses' own default and stays unused.
short pairOf(int foreground, int background) {
  return static_cast<short>(1 + (foreground & 15) + 16 * (background & 15));
}

void initPairs() {
  start_color();
  for (int background = 0; background < 16; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      init_pair(pairOf(foreground, background), cursesColour(foreground), cursesColour(background));
    }
  }
}

// The same glyph the products put on the terminal: control characters (a
// glyph table that ever answered one) become a blank.
wchar_t glyphOf(std::uint8_t code) {
  const char32_t glyph = console::cp437ToUnicode(code);
  const bool control = glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0);
  return control ? L' ' : static_cast<wchar_t>(glyph);
}

void draw(const console::Frame& frame) {
  std::array<cchar_t, console::kColumns> row{};
  for (int r = 1; r <= console::kRows; ++r) {
    for (int c = 1; c <= console::kColumns; ++c) {
      const console::Cell& cell = frame.at(r, c);
      const wchar_t text[2] = {glyphOf(cell.code), L'\0'};
      setcchar(&row[static_cast<std::size_t>(c - 1)], text, A_NORMAL,
               pairOf(cell.foreground, cell.background), nullptr);
    }
    // Writing a whole row does not move the cursor, so column 80 of the
    // last row cannot scroll the window.
    mvwadd_wchnstr(stdscr, r - 1, 0, row.data(), console::kColumns);
  }
  if (frame.cursorVisible) {
    leaveok(stdscr, FALSE);
    curs_set(1);
    const int column =
        frame.cursorColumn > console::kColumns ? console::kColumns : frame.cursorColumn;
    wmove(stdscr, frame.cursorRow - 1, column - 1);
  } else {
    // Where the cursor ends up does not matter: ncurses may leave it.
    leaveok(stdscr, TRUE);
    curs_set(0);
  }
  wrefresh(stdscr);
}

// One key: whatever one read() returns. False at end of input.
bool readKey() {
  char buffer[64];
  for (;;) {
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) return true;
    if (count == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FRAMES\n", argv[0]);
    return 2;
  }
  std::vector<console::Frame> frames;
  try {
    frames = bench::readFrames(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  if (frames.empty()) return 1;
  // ncursesw sends UTF-8 only when the locale says so.
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  initPairs();
  for (std::size_t index = 0; index < frames.size(); ++index) {
    if (index > 0 && !readKey()) break;
    draw(frames[index]);
  }
  readKey();
  endwin();
  return 0;
}
