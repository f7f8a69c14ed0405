// SPDX-License-Identifier: MIT
#include "console/mouse.h"

namespace console {

namespace {

constexpr char kChoiceMark = '\xFE';
constexpr std::size_t kChoiceKeyLength = 3;

char clampedByte(int value) {
  const int clamped = value < 0 ? 0 : (value > 255 ? 255 : value);
  return static_cast<char>(static_cast<unsigned char>(clamped));
}

}  // namespace

KeyCode choiceKey(int number) { return KeyCode{'\0', kChoiceMark, clampedByte(number)}; }

std::optional<int> choiceOf(const KeyCode& key) {
  if (key.size() != kChoiceKeyLength || key[0] != '\0' || key[1] != kChoiceMark) {
    return std::nullopt;
  }
  return static_cast<unsigned char>(key[2]);
}

void ClickPlaces::add(ClickPlace place) {
  // Drawn again the same: declared once, so redrawing never piles them up.
  for (const ClickPlace& known : places_) {
    if (known.row == place.row && known.column == place.column && known.width == place.width &&
        known.key == place.key) {
      return;
    }
  }
  places_.push_back(std::move(place));
}

void ClickPlaces::setWheel(KeyCode up, KeyCode down) {
  wheelUp_ = std::move(up);
  wheelDown_ = std::move(down);
}

void ClickPlaces::clear() {
  places_.clear();
  pressed_.reset();
  wheelUp_.clear();
  wheelDown_.clear();
}

const ClickPlace* ClickPlaces::placeAt(int row, int column) const {
  // The last declared wins where places overlap: it was drawn on top.
  for (std::size_t index = places_.size(); index-- > 0;) {
    if (places_[index].holds(row, column)) return &places_[index];
  }
  return nullptr;
}

std::optional<KeyCode> ClickPlaces::keyFor(const MouseEvent& event) {
  switch (event.kind) {
    case MouseEvent::Kind::kWheelUp:
      return wheelUp_.empty() ? std::nullopt : std::optional<KeyCode>(wheelUp_);
    case MouseEvent::Kind::kWheelDown:
      return wheelDown_.empty() ? std::nullopt : std::optional<KeyCode>(wheelDown_);
    case MouseEvent::Kind::kPress: {
      const ClickPlace* place = placeAt(event.row, event.column);
      if (place == nullptr) {
        pressed_.reset();
      } else {
        pressed_ = static_cast<std::size_t>(place - places_.data());
      }
      return std::nullopt;
    }
    case MouseEvent::Kind::kRelease: {
      const std::optional<std::size_t> pressed = pressed_;
      pressed_.reset();
      if (!pressed || *pressed >= places_.size()) return std::nullopt;
      const ClickPlace* place = placeAt(event.row, event.column);
      if (place != &places_[*pressed]) return std::nullopt;
      return place->key;
    }
  }
  return std::nullopt;
}

}  // namespace console
