// SPDX-License-Identifier: MIT
// The page's input events, as its script describes them, to the console's
// input: keys as the PC key codes they stand for, through the same chord
// table as the terminal's, text character by character into code page 437,
// and the pointer as the console's mouse events.
#pragma once

#include <string_view>
#include <vector>

#include "console/input_event.h"

namespace web {

// One event, in one of these forms (ROW and COLUMN count from 1):
//   "k" MODIFIERS " " KEY  a key press: KEY is the browser's key name
//                          ("F1", "ArrowUp", "Enter", "a"), MODIFIERS any
//                          of S (Shift), C (Ctrl), A (Alt)
//   "t" TEXT               text typed into the page (UTF-8): a phone's
//                          keyboard, an input method, a dead key, a paste
//   "p" ROW " " COLUMN     the pointer pressed on a cell
//   "r" ROW " " COLUMN     the pointer released on a cell
//   "u" ROW " " COLUMN     a wheel step up over a cell
//   "d" ROW " " COLUMN     a wheel step down over a cell
// Gives the keys and mouse events in order; nothing for a key the PC has no
// code for, a character outside code page 437, or anything malformed.
std::vector<console::InputEvent> inputOfPageEvent(std::string_view event);

}  // namespace web
