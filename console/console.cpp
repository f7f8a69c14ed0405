// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <cfenv>
#include <cstdio>
#include <optional>
#include <utility>
#include <variant>

namespace console {

int toWholeNumber(float value) {
  // nearbyint follows the current rounding mode, which is to-nearest with
  // ties to even unless someone changed it; say so rather than rely on it.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float rounded = std::nearbyint(value);
  std::fesetround(previous);
  if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f)) {
    throw Failure(message::kIllegalFunctionCall);
  }
  return static_cast<int>(rounded);
}

int floorToInt(float value) {
  const float floored = std::floor(value);
  if (!(floored >= -2147483648.0f && floored < 2147483648.0f)) {
    throw Failure(message::kIllegalFunctionCall);
  }
  return static_cast<int>(floored);
}

std::string formatDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month % 100, date.day % 100,
                date.year % 10000);
  return text;
}

Console::Console(Backend& backend) : backend_(backend), printer_(backend) {}

Console::~Console() = default;

KeyCode Console::pollKey() {
  backend_.present(screen_.frame());
  return nextKey(false);
}

KeyCode Console::nextKey(bool wait) {
  for (;;) {
    std::optional<InputEvent> input = backend_.readInput(wait);
    if (!input) return {};
    if (KeyCode* key = std::get_if<KeyCode>(&*input)) return std::move(*key);
    if (std::optional<KeyCode> clicked = clickPlaces_.keyFor(std::get<MouseEvent>(*input))) {
      return *clicked;
    }
  }
}

KeyCode Console::waitKey() {
  backend_.present(screen_.frame());
  return nextKey(true);
}

namespace {

// The line editor's cursor, shown while the guard lives: it goes again
// however the editing ends, with Enter or with an exception from the wait.
class ShownCursor {
 public:
  explicit ShownCursor(Screen& screen) : screen_(screen) { screen_.setCursorVisible(true); }
  ~ShownCursor() { screen_.setCursorVisible(false); }
  ShownCursor(const ShownCursor&) = delete;
  ShownCursor& operator=(const ShownCursor&) = delete;

 private:
  Screen& screen_;
};

}  // namespace

std::string Console::readLine() {
  std::string line;
  std::optional<ShownCursor> cursor(std::in_place, screen_);
  // Rubs out the last echoed character: one cell back, a blank in its place.
  auto rubOut = [this, &line] {
    line.pop_back();
    if (screen_.stepBack()) screen_.overwrite(' ');
  };
  for (;;) {
    const KeyCode key = waitKey();
    const int code = firstCode(key);
    if (key.size() != 1) continue;  // extended keys do not edit the line
    if (code == ascii::kEnter) break;
    if (code == ascii::kBackspace) {
      if (!line.empty()) rubOut();
    } else if (code == ascii::kEscape) {
      while (!line.empty()) rubOut();
    } else if (code >= 32) {
      if (line.size() >= kMaxLineLength) {
        backend_.beep();
      } else {
        line += key;
        screen_.print(key);
      }
    }
  }
  cursor.reset();  // hidden before the line end moves it
  screen_.lineEnd();
  return line;
}

}  // namespace console
