// SPDX-License-Identifier: MIT
#include "console/key_chords.h"

#include <string_view>

namespace console {

namespace {

// Ctrl-@ (Ctrl-2, Ctrl-Space): the PC reports it as an extended key.
constexpr int kCtrlAtScanCode = 3;
constexpr int kDeleteCode = 0x7F;
constexpr int kNoCode = -1;

struct ChordCodes {
  int plain;
  int shift;
  int ctrl;
  int alt;
};

constexpr ChordCodes kChordCodes[] = {
    {scan::kF1, 84, 94, 104},
    {scan::kF2, 85, 95, 105},
    {scan::kF3, 86, 96, 106},
    {scan::kF4, 87, 97, 107},
    {scan::kF5, 88, 98, 108},
    {scan::kF6, 89, 99, 109},
    {scan::kF7, 90, 100, 110},
    {scan::kF8, 91, 101, 111},
    {scan::kF9, 92, 102, 112},
    {scan::kF10, 93, 103, 113},
    {scan::kF11, 135, 137, 139},
    {scan::kF12, 136, 138, 140},
    {scan::kHome, scan::kHome, scan::kCtrlHome, 151},
    {scan::kUp, scan::kUp, scan::kCtrlUp, 152},
    {scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, 153},
    {scan::kLeft, scan::kLeft, scan::kCtrlLeft, 155},
    {scan::kRight, scan::kRight, scan::kCtrlRight, 157},
    {scan::kEnd, scan::kEnd, scan::kCtrlEnd, 159},
    {scan::kDown, scan::kDown, scan::kCtrlDown, 160},
    {scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, 161},
    {scan::kInsert, scan::kInsert, 146, 162},
    {scan::kDelete, scan::kDelete, 147, 163},
    {scan::kShiftTab, scan::kShiftTab, kNoCode, kNoCode},
};

}  // namespace

std::optional<KeyCode> chordedExtendedKey(int plainScanCode, Chord chord) {
  for (const ChordCodes& codes : kChordCodes) {
    if (codes.plain != plainScanCode) continue;
    const int code = chord == Chord::kPlain   ? codes.plain
                     : chord == Chord::kShift ? codes.shift
                     : chord == Chord::kCtrl  ? codes.ctrl
                                              : codes.alt;
    if (code == kNoCode) return std::nullopt;
    return extendedKey(code);
  }
  return std::nullopt;
}

std::optional<KeyCode> chordedTypingKey(int code, Chord chord) {
  switch (code) {
    case ascii::kEscape:
      if (chord != Chord::kPlain) return std::nullopt;
      break;
    case ascii::kEnter:
      if (chord == Chord::kCtrl) return ordinaryKey('\n');
      break;
    case ascii::kTab:
      if (chord == Chord::kShift) return extendedKey(scan::kShiftTab);
      if (chord != Chord::kPlain) return std::nullopt;
      break;
    case kDeleteCode:
      // Ctrl+Backspace: DEL on the PC, which no key here ever gives (a
      // terminal's DEL is Backspace).
      if (chord == Chord::kCtrl) return std::nullopt;
      code = ascii::kBackspace;
      break;
    default:
      break;
  }
  if (code < 0 || code > 0x7E) return std::nullopt;  // keypad, media and modifier keys
  if (code == 0) return extendedKey(kCtrlAtScanCode);
  if (chord == Chord::kShift && code >= 'a' && code <= 'z') code -= 'a' - 'A';
  if (chord == Chord::kPlain || chord == Chord::kShift) return ordinaryKey(code);
  if (chord == Chord::kAlt) {
    const std::optional<int> scanCode = altScanCode(static_cast<unsigned>(code));
    if (!scanCode) return std::nullopt;
    return extendedKey(*scanCode);
  }
  // Ctrl with a letter, or with one of the keys whose control code the
  // terminal would send.
  if (code >= 'a' && code <= 'z') return ordinaryKey(code - 'a' + 1);
  if (code == '@' || code == '2' || code == ' ') return extendedKey(kCtrlAtScanCode);
  constexpr std::string_view kControlPunctuation = "[\\]^_";
  if (const std::size_t at = kControlPunctuation.find(static_cast<char>(code));
      at != std::string_view::npos) {
    return ordinaryKey(ascii::kEscape + static_cast<int>(at));
  }
  return std::nullopt;
}

std::optional<int> altScanCode(unsigned byte) {
  // Letters and digits by keyboard row, then the punctuation keys,
  // Backspace, Tab and Enter.
  struct Row {
    std::string_view keys;
    int firstScanCode;
  };
  static constexpr Row kRows[] = {
      {"1234567890", 120}, {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  struct Single {
    unsigned byte;
    int scanCode;
  };
  static constexpr Single kSingles[] = {
      {'-', 130}, {'=', 131},        {'[', 26},  {']', 27},   {';', 39},
      {'\'', 40}, {'`', 41},         {'\\', 43}, {',', 51},   {'.', 52},
      {'/', 53},  {kDeleteCode, 14}, {'\b', 14}, {'\t', 165}, {'\r', 28},
  };
  if (byte >= 'A' && byte <= 'Z') byte += 'a' - 'A';  // Alt+Shift is the same chord
  for (const Row& row : kRows) {
    const std::size_t column = row.keys.find(static_cast<char>(byte));
    if (column != std::string_view::npos) return row.firstScanCode + static_cast<int>(column);
  }
  for (const Single& single : kSingles) {
    if (single.byte == byte) return single.scanCode;
  }
  return std::nullopt;
}

}  // namespace console
