// SPDX-License-Identifier: MIT
// The page's input events to the console's input: keys as PC key codes
// through the terminal's own chord table, text into code page 437, the
// pointer as mouse events.
#include "web/browser_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/input_event.h"

namespace {

using console::extendedKey;
using console::InputEvent;
using console::MouseEvent;
using console::ordinaryKey;
using Input = std::vector<InputEvent>;
namespace scan = console::scan;

struct InputCase {
  const char* event;
  Input input;
};

const InputCase kCases[] = {
    // The keys the programs use.
    {"k F1", {extendedKey(scan::kF1)}},
    {"k F2", {extendedKey(scan::kF2)}},
    {"k PageUp", {extendedKey(scan::kPgUp)}},
    {"k PageDown", {extendedKey(scan::kPgDn)}},
    {"k ArrowUp", {extendedKey(scan::kUp)}},
    {"k ArrowDown", {extendedKey(scan::kDown)}},
    {"k ArrowLeft", {extendedKey(scan::kLeft)}},
    {"k ArrowRight", {extendedKey(scan::kRight)}},
    {"k Home", {extendedKey(scan::kHome)}},
    {"k End", {extendedKey(scan::kEnd)}},
    {"k Insert", {extendedKey(scan::kInsert)}},
    {"k Delete", {extendedKey(scan::kDelete)}},
    {"k F10", {extendedKey(scan::kF10)}},
    {"k Escape", {ordinaryKey(27)}},
    {"k Enter", {ordinaryKey(13)}},
    {"k Backspace", {ordinaryKey(8)}},
    {"k Tab", {ordinaryKey(9)}},
    // Chords get the PC's codes from the same table as the terminal's.
    {"kS F1", {extendedKey(84)}},
    {"kC F1", {extendedKey(94)}},
    {"kA F1", {extendedKey(104)}},
    {"kCS F2", {extendedKey(95)}},             // Ctrl wins over Shift
    {"kAC F2", {extendedKey(105)}},            // Alt wins over Ctrl
    {"kS ArrowUp", {extendedKey(scan::kUp)}},  // Shift with a cursor key is the key
    {"kC ArrowLeft", {extendedKey(scan::kCtrlLeft)}},
    {"kC PageDown", {extendedKey(scan::kCtrlPgDn)}},
    {"kS Tab", {extendedKey(scan::kShiftTab)}},
    {"kA Backspace", {extendedKey(14)}},
    {"kA Enter", {extendedKey(28)}},
    {"kC Enter", {ordinaryKey('\n')}},
    {"kS Escape", {}},
    {"kC Tab", {}},
    // Characters from the key's name; Shift is in the character already.
    {"k a", {ordinaryKey('a')}},
    {"kS A", {ordinaryKey('A')}},
    {"kS !", {ordinaryKey('!')}},
    {"k  ", {ordinaryKey(' ')}},
    {"k \xC3\xA9", {ordinaryKey(0x82)}},  // e acute, in CP437's upper half
    {"k \xE2\x82\xAC", {}},               // the euro sign: not in CP437
    {"k \xE2\x86\x90", {}},               // a left arrow: a picture of ESC, never the key
    {"kA x", {extendedKey(45)}},          // Alt with a letter: its scan code
    {"kAS X", {extendedKey(45)}},
    {"kA 1", {extendedKey(120)}},
    {"kA \xC3\xA9", {}},
    {"kC c", {ordinaryKey(3)}},
    // Keys of no use to the programs, and names that type nothing.
    {"k Shift", {}},
    {"k Dead", {}},
    {"k Unidentified", {}},
    {"k F13", {}},
    // Text: each character, line breaks as Enter, others outside CP437 dropped.
    {"tZo\xC3\xAB", {ordinaryKey('Z'), ordinaryKey('o'), ordinaryKey(0x89)}},
    {"ta\xE2\x82\xAC"
     "b",
     {ordinaryKey('a'), ordinaryKey('b')}},
    {"tAnn\r\n12 Oak",
     {ordinaryKey('A'), ordinaryKey('n'), ordinaryKey('n'), ordinaryKey(13), ordinaryKey('1'),
      ordinaryKey('2'), ordinaryKey(' '), ordinaryKey('O'), ordinaryKey('a'), ordinaryKey('k')}},
    {"ta\n\nb", {ordinaryKey('a'), ordinaryKey(13), ordinaryKey(13), ordinaryKey('b')}},
    {"t\x1b[A\x7f\t", {ordinaryKey('['), ordinaryKey('A'), ordinaryKey(9)}},
    {"t\xFF\xC3", {}},  // not UTF-8
    {"t", {}},
    // The pointer.
    {"p12 40", {MouseEvent{MouseEvent::Kind::kPress, 12, 40}}},
    {"r25 80", {MouseEvent{MouseEvent::Kind::kRelease, 25, 80}}},
    {"u1 1", {MouseEvent{MouseEvent::Kind::kWheelUp, 1, 1}}},
    {"d3 7", {MouseEvent{MouseEvent::Kind::kWheelDown, 3, 7}}},
    {"p12", {}},
    {"p12 40 1", {}},
    {"p-1 4", {}},
    {"p 4", {}},
    {"p12 99999", {}},
    // Nothing that is no event.
    {"", {}},
    {"x whatever", {}},
    {"kS", {}},
};

TEST(BrowserInput, GivesThePcKeysAndMouseEventsOfEachEvent) {
  for (const InputCase& c : kCases) {
    EXPECT_EQ(web::inputOfPageEvent(c.event), c.input) << "event: " << c.event;
  }
}

}  // namespace
