// SPDX-License-Identifier: MIT
// Assertions on what the emulator shows, with the screen in the message
// when they fail.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "virtual_screen.h"

namespace e2e {

// The number of characters in a UTF-8 text.
int characterCount(std::string_view text);

// `text` (UTF-8) stands at (row, column).
::testing::AssertionResult textAt(const VirtualScreen& screen, int row, int column,
                                  std::string_view text);
// `length` cells from (row, column) all have these colours (a blank only
// the background: its foreground does not show).
::testing::AssertionResult coloursAt(const VirtualScreen& screen, int row, int column, int length,
                                     int foreground, int background);
// Both at once: the text in those colours.
::testing::AssertionResult shownAt(const VirtualScreen& screen, int row, int column,
                                   std::string_view text, int foreground, int background);
::testing::AssertionResult rowBlank(const VirtualScreen& screen, int row);
// Every cell from `firstRow` to `lastRow` has this background.
::testing::AssertionResult backgroundIs(const VirtualScreen& screen, int firstRow, int lastRow,
                                        int background);
// No cell holds a control character: what a raw control byte that got
// through to the terminal would leave, if it did not move things instead.
::testing::AssertionResult everyCellPrintable(const VirtualScreen& screen);

// The notice for a window too small for the screen, and nothing else: it
// names the window's size, offers Ctrl-C, and fits the window's width.
::testing::AssertionResult showsSizeNotice(const VirtualScreen& screen);

// The two cells look the same: the same character in the same colours,
// where a blank's foreground, which does not show, may differ.
bool looksAlike(const ScreenCell& a, const ScreenCell& b);

// A row without its trailing blanks.
std::string trimmedRow(const VirtualScreen& screen, int row);
std::string trimRight(std::string text);

// The whole screen, characters and colours, to compare two moments.
struct Snapshot {
  int columns = 0;
  int rows = 0;
  std::vector<ScreenCell> cells;
  std::string text;  // dump() of the screen, for messages
};
Snapshot snapshot(const VirtualScreen& screen);
::testing::AssertionResult sameScreen(const Snapshot& expected, const Snapshot& actual);

}  // namespace e2e
