// SPDX-License-Identifier: MIT
// The mouse, as far as the programs care: a click on a place a screen
// names acts as the key it names there; the wheel acts as two keys.
// Mouse events (console/input_event.h) come from the back end beside the
// keys; the console turns them into keys and never hands them to a screen.
#pragma once

#include <optional>
#include <vector>

#include "console/input_event.h"
#include "console/key_code.h"

namespace console {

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
