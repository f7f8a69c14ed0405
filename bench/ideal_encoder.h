// SPDX-License-Identifier: MIT
// The smallest update a terminal could be sent, as a yardstick for the
// bytes the programs and the ncurses peer actually send.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/renderer.h"
#include "console/screen.h"

namespace bench {

// One update, two ways: the bytes themselves, so that they can be checked
// on a terminal emulator, though the harness only counts them.
struct IdealUpdate {
  // Every changed cell and nothing else, in reading order; a cursor move
  // (CUP, in its shortest form) only where the next changed cell is not the
  // one the cursor stands on; an SGR only where the colours change, naming
  // only the colour that changed; each glyph as UTF-8; the cursor shown,
  // hidden and placed only when the frame asks for it.
  std::string cells;
  // As `cells`, but blank runs may be erased rather than written: the whole
  // screen (ED, in the most common blank's background) before the cells,
  // and each row's trailing blanks (EL), wherever that is shorter. Blanks
  // that differ only in their unseen foreground count as unchanged, and a
  // short gap between changes is rewritten where that beats a CUP. What a
  // renderer with erase operations could reach.
  std::string withErase;
};

// Remembers the terminal's state from one update to the next, as a real
// program would: one terminal for each way.
class IdealEncoder {
 public:
  // Colours named in `form`, as the programs name them on the terminal
  // measured.
  explicit IdealEncoder(console::ColourForm form = console::ColourForm::Sixteen) {
    cellsOnly_.form = form;
    erasing_.form = form;
  }

  // The first, full screen, from a terminal whose screen is unknown; both
  // ways include entering the alternate screen and switching autowrap off
  // (what any full-screen program needs to write the bottom-right cell).
  IdealUpdate first(const console::Frame& frame);
  // From the previous frame to this one.
  IdealUpdate next(const console::Frame& frame);

  // What the encoder believes the terminal shows and how it stands.
  struct Terminal {
    std::optional<console::Frame> shown;  // empty: nothing known of the screen
    std::optional<int> foreground;
    std::optional<int> background;
    std::optional<int> row;
    std::optional<int> column;
    bool cursorShown = true;
    console::ColourForm form = console::ColourForm::Sixteen;  // how colours are named
  };

 private:
  Terminal cellsOnly_;
  Terminal erasing_;

  IdealUpdate advance(const console::Frame& frame, const std::string& setUp);
};

}  // namespace bench
