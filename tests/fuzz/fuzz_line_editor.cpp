// SPDX-License-Identifier: MIT
// The line editor over the scripted backend, with a random key script that
// mixes typed characters, Enter, Backspace, ESC, control codes and extended
// keys, started at a random place and in random colours. Each line it
// returns must be what the keys spell (at most 255 characters, the refused
// ones beeped), and the cursor must stay on the screen throughout.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted_backend.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using console::KeyCode;

KeyCode randomKey(fuzz::FuzzInput& input) {
  const std::uint8_t kind = input.byte();
  switch (kind % 8) {
    case 0:
      return console::extendedKey(input.byte());
    case 1:
      return console::ordinaryKey(console::ascii::kBackspace);
    case 2:
      return console::ordinaryKey(kind < 0x80 ? console::ascii::kEscape : console::ascii::kEnter);
    default:
      // A run of one character, so that the 255 limit is reached often.
      return console::ordinaryKey(input.byte());
  }
}

// The line the keys spell, and the beeps for characters past the limit.
struct Expected {
  std::string line;
  int beeps = 0;
  std::size_t longest = 0;  // the most characters the line held on the way
};

// Applies keys to `expected` up to and including the first Enter; returns
// how many keys that took (all of them when there is no Enter).
std::size_t spell(const std::vector<KeyCode>& keys, std::size_t from, Expected& expected) {
  std::size_t i = from;
  for (; i < keys.size(); ++i) {
    const KeyCode& key = keys[i];
    if (key.size() != 1) continue;
    const auto code = static_cast<unsigned char>(key[0]);
    if (code == console::ascii::kEnter) return i + 1 - from;
    if (code == console::ascii::kBackspace) {
      if (!expected.line.empty()) expected.line.pop_back();
    } else if (code == console::ascii::kEscape) {
      expected.line.clear();
    } else if (code >= 32) {
      if (expected.line.size() >= console::kMaxLineLength) {
        ++expected.beeps;
      } else {
        expected.line += key;
        expected.longest = std::max(expected.longest, expected.line.size());
      }
    }
  }
  return i - from;
}

void checkCursor(const console::Frame& frame) {
  fuzz::require(frame.cursorRow >= 1 && frame.cursorRow <= console::kRows, "cursor row on screen");
  fuzz::require(frame.cursorColumn >= 1 && frame.cursorColumn <= console::kColumns,
                "cursor column on screen");
}

// What the user sees: the line echoed from where it started, in the
// colours in force, blanks where characters were rubbed out. Checked where
// nothing scrolled (the line and its line end stayed above row 24).
void checkEcho(const console::Frame& frame, int start, const Expected& expected, int foreground,
               int background) {
  const auto end = static_cast<std::size_t>(start) + expected.longest;
  if (end >= static_cast<std::size_t>((console::kViewportRows - 1) * console::kColumns)) return;
  for (std::size_t i = 0; i < expected.longest; ++i) {
    const console::Cell& cell = frame.cells[static_cast<std::size_t>(start) + i];
    const auto wanted =
        static_cast<std::uint8_t>(i < expected.line.size() ? expected.line[i] : ' ');
    fuzz::require(cell.code == wanted,
                  "the line is echoed where it was typed, rubbed out as blanks");
    fuzz::require(cell.foreground == foreground && cell.background == background,
                  "the echo is in the colours in force");
  }
}

// Looks at every frame the editor shows while it waits for a key.
class CheckingBackend : public console::ScriptedBackend {
 public:
  using ScriptedBackend::ScriptedBackend;
  void present(const console::Frame& frame) override {
    checkCursor(frame);
    fuzz::require(frame.cursorVisible, "the cursor shows while a line is read");
    ScriptedBackend::present(frame);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input = fuzz::start(data, size);
  const int row = static_cast<int>(input.inRange(1, console::kRows));
  const int column = static_cast<int>(input.inRange(1, console::kColumns));
  const int foreground = static_cast<int>(input.inRange(0, 15));
  const int background = static_cast<int>(input.inRange(0, 7));

  std::vector<KeyCode> keys;
  while (!input.empty()) {
    KeyCode key = randomKey(input);
    // Typed characters repeat, so long lines are reached with short inputs.
    const std::size_t repeat =
        key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 ? input.inRange(1, 64) : 1;
    keys.insert(keys.end(), repeat, key);
  }

  CheckingBackend backend(keys);
  backend.keepSnapshots(false);
  console::Console console(backend);
  console.setColours(foreground, background);
  console.locate(row, column);

  std::size_t used = 0;
  int beepsBefore = 0;
  for (;;) {
    Expected expected;
    const std::size_t taken = spell(keys, used, expected);
    const bool endsWithEnter =
        taken > 0 && keys[used + taken - 1] == console::ordinaryKey(console::ascii::kEnter);
    // Cells from the top-left, counted along the rows: the echo runs on
    // from the cursor, wrapping at column 80 (a pending cursor is column 81).
    const int start = (console.screen().cursorRow() - 1) * console::kColumns +
                      console.screen().cursorColumn() - 1;
    std::string line;
    try {
      line = console.readLine();
    } catch (const console::InputClosed&) {
      fuzz::require(!endsWithEnter, "the editor returns at Enter");
      fuzz::require(backend.beeps() - beepsBefore == expected.beeps,
                    "a key past 255 characters beeps");
      break;
    }
    fuzz::require(endsWithEnter, "the editor returns only at Enter");
    fuzz::require(line.size() <= console::kMaxLineLength, "a line holds at most 255 characters");
    fuzz::require(line == expected.line, "the line is what the keys spell");
    fuzz::require(backend.beeps() - beepsBefore == expected.beeps,
                  "a key past 255 characters beeps");
    checkEcho(console.screen().frame(), start, expected, foreground, background);
    fuzz::require(console.screen().cursorColumn() == 1, "after Enter the cursor is at column 1");
    fuzz::require(!console.screen().frame().cursorVisible, "the cursor hides after reading");
    checkCursor(console.screen().frame());
    used += taken;
    beepsBefore = backend.beeps();
  }
  fuzz::require(console.screen().cursorRow() >= 1 &&
                    console.screen().cursorRow() <= console::kRows &&
                    console.screen().cursorColumn() >= 1 &&
                    console.screen().cursorColumn() <= console::kColumns + 1,
                "the screen's cursor stays within the screen (81 is a pending wrap)");
  return 0;
}
