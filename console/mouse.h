// SPDX-License-Identifier: MIT
// The mouse, as far as the programs care: a click on a place a screen
// names acts as the key it names there; the wheel acts as two keys.
// Reports travel the key path as codes of their own, which the console
// turns into keys and never hands to a screen.
#pragma once

#include <optional>
#include <vector>

#include "console/key_code.h"

namespace console {

struct MouseEvent {
  enum class Kind : char { kPress = 'p', kRelease = 'r', kWheelUp = 'u', kWheelDown = 'd' };
  Kind kind;
  int row;     // from 1, on the 80x25 screen
  int column;  // from 1
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// The code a mouse event travels as: longer than any key's, so it can never
// be taken for one. Rows and columns past 255 become 255 (off the screen).
KeyCode mouseKey(const MouseEvent& event);
std::optional<MouseEvent> mouseEventOf(const KeyCode& key);

// A key of no keyboard, for a place that stands for one of a screen's
// choices rather than for a key (a product on a category screen): its
// number, 0-255.
KeyCode choiceKey(int number);
std::optional<int> choiceOf(const KeyCode& key);

// A place on the screen that answers a click: `width` cells of `row` from
// `column`, standing for `key`.
struct ClickPlace {
  int row;
  int column;
  int width;
  KeyCode key;
  bool holds(int atRow, int atColumn) const {
    return atRow == row && atColumn >= column && atColumn < column + width;
  }
};

// The places of the screen shown, and what the wheel stands for there.
// A press and a release on the same place give its key, once; anything
// else gives nothing.
class ClickPlaces {
 public:
  void add(ClickPlace place);
  void setWheel(KeyCode up, KeyCode down);
  void clear();
  // The key a mouse event gives, if any.
  std::optional<KeyCode> keyFor(const MouseEvent& event);

 private:
  std::vector<ClickPlace> places_;
  std::optional<std::size_t> pressed_;
  KeyCode wheelUp_;
  KeyCode wheelDown_;
  const ClickPlace* placeAt(int row, int column) const;
};

}  // namespace console
