// SPDX-License-Identifier: MIT
#include "web/browser_input.h"

#include <optional>
#include <string>

#include "console/cp437.h"
#include "console/input_event.h"
#include "console/key_chords.h"

namespace web {

namespace {

using console::Chord;
using console::InputEvent;
using console::KeyCode;

constexpr int kDeleteCode = 0x7F;

// The browser's names of the keys that type no character.
struct NamedKey {
  std::string_view name;
  bool extended;
  int code;  // a scan code, or the ASCII code the key types
};

constexpr NamedKey kNamedKeys[] = {
    {"F1", true, console::scan::kF1},
    {"F2", true, console::scan::kF2},
    {"F3", true, console::scan::kF3},
    {"F4", true, console::scan::kF4},
    {"F5", true, console::scan::kF5},
    {"F6", true, console::scan::kF6},
    {"F7", true, console::scan::kF7},
    {"F8", true, console::scan::kF8},
    {"F9", true, console::scan::kF9},
    {"F10", true, console::scan::kF10},
    {"F11", true, console::scan::kF11},
    {"F12", true, console::scan::kF12},
    {"ArrowUp", true, console::scan::kUp},
    {"ArrowDown", true, console::scan::kDown},
    {"ArrowLeft", true, console::scan::kLeft},
    {"ArrowRight", true, console::scan::kRight},
    {"PageUp", true, console::scan::kPgUp},
    {"PageDown", true, console::scan::kPgDn},
    {"Home", true, console::scan::kHome},
    {"End", true, console::scan::kEnd},
    {"Insert", true, console::scan::kInsert},
    {"Delete", true, console::scan::kDelete},
    {"Escape", false, console::ascii::kEscape},
    {"Enter", false, console::ascii::kEnter},
    {"Tab", false, console::ascii::kTab},
    // The PC's Backspace is the key a terminal sends as DEL.
    {"Backspace", false, kDeleteCode},
};

// Alt before Ctrl before Shift, as the terminal's decoder reads them.
Chord chordOf(std::string_view modifiers) {
  if (modifiers.find('A') != std::string_view::npos) return Chord::kAlt;
  if (modifiers.find('C') != std::string_view::npos) return Chord::kCtrl;
  if (modifiers.find('S') != std::string_view::npos) return Chord::kShift;
  return Chord::kPlain;
}

// Reads one UTF-8 character from `text` at `at`, moving past it; nothing
// for a byte that starts no valid character (it is skipped).
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t character = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 1;
    character = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 2;
    character = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 3;
    character = lead & 0x07U;
  } else {
    return std::nullopt;
  }
  for (int index = 0; index < length; ++index) {
    if (at == text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[at]);
    if ((next & 0xC0U) != 0x80) return std::nullopt;
    character = (character << 6U) | (next & 0x3FU);
    ++at;
  }
  return character;
}

// A typed character: printable ASCII as itself, the rest as its CP437 code
// in the upper half (the pictures of the lower half stand for control
// codes, and a typed arrow must not act as ESC), or nothing.
std::optional<KeyCode> typedCharacter(char32_t character) {
  if (character >= 0x20 && character < kDeleteCode) {
    return console::ordinaryKey(static_cast<int>(character));
  }
  const std::optional<std::uint8_t> code = console::unicodeToCp437(character);
  if (code && *code >= 0x80) return console::ordinaryKey(*code);
  return std::nullopt;
}

void keysOfText(std::string_view text, std::vector<InputEvent>& keys) {
  bool afterReturn = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<char32_t> character = nextCharacter(text, at);
    if (!character) continue;
    // A line break of any kind is Enter, once; a tab is Tab; no other
    // control character reaches the program.
    const bool lineFeedAfterReturn = *character == '\n' && afterReturn;
    afterReturn = *character == '\r';
    if (*character == '\r' || (*character == '\n' && !lineFeedAfterReturn)) {
      keys.emplace_back(console::ordinaryKey(console::ascii::kEnter));
    } else if (*character == '\t') {
      keys.emplace_back(console::ordinaryKey(console::ascii::kTab));
    } else if (std::optional<KeyCode> key = typedCharacter(*character)) {
      keys.emplace_back(std::move(*key));
    }
  }
}

std::optional<KeyCode> keyOfPress(std::string_view modifiers, std::string_view name) {
  const Chord chord = chordOf(modifiers);
  for (const NamedKey& key : kNamedKeys) {
    if (key.name != name) continue;
    if (key.extended) return console::chordedExtendedKey(key.code, chord);
    return console::chordedTypingKey(key.code, chord);
  }
  // A key that types one character: Shift is in the character already.
  std::size_t at = 0;
  if (name.empty()) return std::nullopt;
  const std::optional<char32_t> character = nextCharacter(name, at);
  if (!character || at != name.size()) return std::nullopt;  // "Shift", "Dead"...
  if (chord == Chord::kPlain || chord == Chord::kShift) return typedCharacter(*character);
  if (*character >= 0x80) return std::nullopt;
  int code = static_cast<int>(*character);
  if (code >= 'A' && code <= 'Z') code += 'a' - 'A';
  return console::chordedTypingKey(code, chord);
}

// "ROW COLUMN", each a small whole number.
std::optional<console::MouseEvent> mouseEventAt(console::MouseEvent::Kind kind,
                                                std::string_view place) {
  int numbers[2] = {0, 0};
  int field = 0;
  int digits = 0;
  for (const char c : place) {
    if (c == ' ' && field == 0 && digits > 0) {
      field = 1;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 4) {
      numbers[field] = numbers[field] * 10 + (c - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (field != 1 || digits == 0) return std::nullopt;
  return console::MouseEvent{kind, numbers[0], numbers[1]};
}

}  // namespace

std::vector<InputEvent> inputOfPageEvent(std::string_view event) {
  std::vector<InputEvent> input;
  if (event.empty()) return input;
  const std::string_view body = event.substr(1);
  using Kind = console::MouseEvent::Kind;
  std::optional<Kind> mouse;
  switch (event.front()) {
    case 'k': {
      const std::size_t space = body.find(' ');
      if (space == std::string_view::npos) break;
      if (std::optional<KeyCode> key = keyOfPress(body.substr(0, space), body.substr(space + 1))) {
        input.emplace_back(std::move(*key));
      }
      break;
    }
    case 't':
      keysOfText(body, input);
      break;
    case 'p':
      mouse = Kind::kPress;
      break;
    case 'r':
      mouse = Kind::kRelease;
      break;
    case 'u':
      mouse = Kind::kWheelUp;
      break;
    case 'd':
      mouse = Kind::kWheelDown;
      break;
    default:
      break;
  }
  if (mouse) {
    if (const std::optional<console::MouseEvent> place = mouseEventAt(*mouse, body)) {
      input.emplace_back(*place);
    }
  }
  return input;
}

}  // namespace web
