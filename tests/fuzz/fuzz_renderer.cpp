// SPDX-License-Identifier: MIT
// The renderer fed a run of random frames, each a random set of changes to
// the one before (single cells, runs along a row, whole rows, the cursor),
// now and then forgetting what the terminal shows as after a resume. After
// each frame the bytes it wrote so far, played on libvterm (the terminal
// the end-to-end tests read, which shares no code with the renderer), must
// show exactly that frame as a person sees it: every cell's glyph and
// colours (a blank only its background), and the cursor.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/cp437.h"
#include "console/renderer.h"
#include "console/screen.h"
#include "tests/e2e/virtual_screen.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using console::Cell;
using console::Frame;
using console::kColumns;
using console::kRows;

Cell randomCell(fuzz::FuzzInput& input) {
  Cell cell;
  cell.code = input.byte();
  cell.foreground = static_cast<std::uint8_t>(input.inRange(0, 15));
  // A frame's backgrounds are 0-7: the screen refuses others.
  cell.background = static_cast<std::uint8_t>(input.inRange(0, 7));
  return cell;
}

Cell& at(Frame& frame, int row, int column) {
  return frame.cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

void change(Frame& frame, fuzz::FuzzInput& input) {
  const int row = static_cast<int>(input.inRange(1, kRows));
  const int column = static_cast<int>(input.inRange(1, kColumns));
  switch (input.inRange(0, 3)) {
    case 0:
      at(frame, row, column) = randomCell(input);
      break;
    case 1: {  // a run, as text printed in one colour
      const Cell cell = randomCell(input);
      const int length = static_cast<int>(input.inRange(1, kColumns));
      for (int c = column; c <= kColumns && c < column + length; ++c) at(frame, row, c) = cell;
      break;
    }
    case 2: {  // a row cleared to a colour, as a clear does
      Cell blank = randomCell(input);
      blank.code = ' ';
      for (int c = 1; c <= kColumns; ++c) at(frame, row, c) = blank;
      break;
    }
    default:
      frame.cursorRow = row;
      frame.cursorColumn = static_cast<int>(input.inRange(1, kColumns + 1));
      frame.cursorVisible = input.flag();
      break;
  }
}

// A blank (a space, or a character drawn in its own background colour)
// shows nothing but its background, so the renderer may leave one blank
// standing for another: cells are held to how they look.
bool looksBlank(char32_t glyph, int foreground, int background) {
  return glyph == U' ' || foreground == background;
}

void requireShown(const e2e::VirtualScreen& screen, const Frame& frame) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = frame.at(row, column);
      const char32_t glyph = console::cp437ToUnicode(cell.code);
      const e2e::ScreenCell shown = screen.cell(row, column);
      fuzz::require(shown.background == cell.background, "every background shown");
      if (looksBlank(glyph, cell.foreground, cell.background)) {
        fuzz::require(looksBlank(shown.glyph, shown.foreground, shown.background),
                      "every blank shown as a blank");
        continue;
      }
      fuzz::require(shown.glyph == glyph, "every glyph shown");
      fuzz::require(shown.foreground == cell.foreground, "every foreground shown");
    }
  }
  fuzz::require(screen.cursorVisible() == frame.cursorVisible, "the cursor shown or hidden");
  if (frame.cursorVisible) {
    const int column = frame.cursorColumn > kColumns ? kColumns : frame.cursorColumn;
    fuzz::require(screen.cursorRow() == frame.cursorRow && screen.cursorColumn() == column,
                  "the cursor in its place");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input = fuzz::start(data, size);
  console::Renderer renderer;
  renderer.setEraseCharacters(input.flag());
  e2e::VirtualScreen screen(kColumns, kRows);
  // As the terminal session leaves the terminal before the first frame:
  // autowrap off, cursor hidden.
  screen.feed("\x1b[?7l\x1b[?25l");
  Frame frame;
  const std::size_t frames = input.inRange(1, 12);
  for (std::size_t n = 0; n < frames; ++n) {
    const std::size_t changes = input.inRange(0, 40);
    for (std::size_t c = 0; c < changes; ++c) change(frame, input);
    if (input.inRange(0, 15) == 0) renderer.invalidate();
    screen.feed(renderer.render(frame, /*trueColour=*/input.flag()));
    requireShown(screen, frame);
  }
  return 0;
}
