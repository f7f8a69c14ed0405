// SPDX-License-Identifier: MIT
#include "console/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "console/cp437.h"
#include "console/input_event.h"
#include "console/key_chords.h"

namespace console {
namespace {

constexpr char kEscapeByte = '\033';
constexpr unsigned kDeleteByte = 0x7F;

// What the PC reports for chords that have no character of their own.
constexpr int kCtrlAtScanCode = 3;  // Ctrl-@ (Ctrl-2), which a terminal sends as NUL

// No key sequence comes near this length; replies to queries are shorter
// too. Beyond it a sequence is given up rather than held.
constexpr std::size_t kMaxHeldSequence = 64;

struct PcKey {
  bool extended;
  int code;
};

constexpr PcKey extended(int scanCode) { return {true, scanCode}; }
constexpr PcKey typed(char character) { return {false, character}; }

struct KeySequence {
  std::string_view bytes;
  PcKey key;
};

// The plain (unmodified) forms, and the few sequences that carry their
// modifier in the final byte (rxvt's Ctrl+cursor keys). Modifiers given as a
// parameter are taken off before the lookup and applied after it, see
// csiKey() and readSs3().
constexpr KeySequence kKeySequences[] = {
    // Cursor keys: normal mode, application cursor mode, rxvt with Shift
    // (which the PC does not tell from the plain key) and with Ctrl.
    {"\033[A", extended(scan::kUp)},
    {"\033[B", extended(scan::kDown)},
    {"\033[C", extended(scan::kRight)},
    {"\033[D", extended(scan::kLeft)},
    {"\033OA", extended(scan::kUp)},
    {"\033OB", extended(scan::kDown)},
    {"\033OC", extended(scan::kRight)},
    {"\033OD", extended(scan::kLeft)},
    {"\033[a", extended(scan::kUp)},
    {"\033[b", extended(scan::kDown)},
    {"\033[c", extended(scan::kRight)},
    {"\033[d", extended(scan::kLeft)},
    {"\033Oa", extended(scan::kCtrlUp)},
    {"\033Ob", extended(scan::kCtrlDown)},
    {"\033Oc", extended(scan::kCtrlRight)},
    {"\033Od", extended(scan::kCtrlLeft)},
    // Home and End as cursor keys.
    {"\033[H", extended(scan::kHome)},
    {"\033[F", extended(scan::kEnd)},
    {"\033OH", extended(scan::kHome)},
    {"\033OF", extended(scan::kEnd)},
    // The editing block, numbered; tmux, screen and the Linux console send
    // 1 and 4 for Home and End, rxvt 7 and 8.
    {"\033[1~", extended(scan::kHome)},
    {"\033[2~", extended(scan::kInsert)},
    {"\033[3~", extended(scan::kDelete)},
    {"\033[4~", extended(scan::kEnd)},
    {"\033[5~", extended(scan::kPgUp)},
    {"\033[6~", extended(scan::kPgDn)},
    {"\033[7~", extended(scan::kHome)},
    {"\033[8~", extended(scan::kEnd)},
    // F1-F4: SS3 plain, CSI when xterm adds modifiers.
    {"\033OP", extended(scan::kF1)},
    {"\033OQ", extended(scan::kF2)},
    {"\033OR", extended(scan::kF3)},
    {"\033OS", extended(scan::kF4)},
    {"\033[P", extended(scan::kF1)},
    {"\033[Q", extended(scan::kF2)},
    {"\033[R", extended(scan::kF3)},
    {"\033[S", extended(scan::kF4)},
    // F1-F5 of the Linux console.
    {"\033[[A", extended(scan::kF1)},
    {"\033[[B", extended(scan::kF2)},
    {"\033[[C", extended(scan::kF3)},
    {"\033[[D", extended(scan::kF4)},
    {"\033[[E", extended(scan::kF5)},
    // Numbered function keys; rxvt numbers F1-F4 too. The gaps at 16 and 22
    // are in every terminal.
    {"\033[11~", extended(scan::kF1)},
    {"\033[12~", extended(scan::kF2)},
    {"\033[13~", extended(scan::kF3)},
    {"\033[14~", extended(scan::kF4)},
    {"\033[15~", extended(scan::kF5)},
    {"\033[17~", extended(scan::kF6)},
    {"\033[18~", extended(scan::kF7)},
    {"\033[19~", extended(scan::kF8)},
    {"\033[20~", extended(scan::kF9)},
    {"\033[21~", extended(scan::kF10)},
    {"\033[23~", extended(scan::kF11)},
    {"\033[24~", extended(scan::kF12)},
    {"\033[Z", extended(scan::kShiftTab)},
    // The numeric keypad in application mode, which some terminals and
    // multiplexers leave switched on: it still types what is printed on it.
    {"\033OM", typed('\r')},
    {"\033Oj", typed('*')},
    {"\033Ok", typed('+')},
    {"\033Ol", typed(',')},
    {"\033Om", typed('-')},
    {"\033On", typed('.')},
    {"\033Oo", typed('/')},
    {"\033Op", typed('0')},
    {"\033Oq", typed('1')},
    {"\033Or", typed('2')},
    {"\033Os", typed('3')},
    {"\033Ot", typed('4')},
    {"\033Ou", typed('5')},
    {"\033Ov", typed('6')},
    {"\033Ow", typed('7')},
    {"\033Ox", typed('8')},
    {"\033Oy", typed('9')},
};

constexpr bool sequencesAreDistinct() {
  for (const auto* first = std::begin(kKeySequences); first != std::end(kKeySequences); ++first) {
    for (const auto* second = first + 1; second != std::end(kKeySequences); ++second) {
      if (first->bytes == second->bytes) return false;
    }
  }
  return true;
}
static_assert(sequencesAreDistinct(), "a sequence can mean only one key");

KeyCode toKeyCode(PcKey key) {
  return key.extended ? extendedKey(key.code) : ordinaryKey(key.code);
}

// xterm's modifier parameter: 1 plus a bit each for Shift (1), Alt (2),
// Ctrl (4) and Meta (8, taken as Alt). Bits beyond those (Caps Lock and
// Num Lock in some terminals) do not change the key.
std::optional<Chord> chordOfModifier(std::string_view parameter) {
  if (parameter.empty()) return Chord::kPlain;
  if (parameter.size() > 3 || !std::all_of(parameter.begin(), parameter.end(),
                                           [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  for (char c : parameter) value = value * 10 + (c - '0');
  if (value < 1) return std::nullopt;
  const int bits = value - 1;
  if ((bits & (2 | 8)) != 0) return Chord::kAlt;
  if ((bits & 4) != 0) return Chord::kCtrl;
  if ((bits & 1) != 0) return Chord::kShift;
  return Chord::kPlain;
}

// The key pressed with `chord`; nothing when the PC has no code for it.
std::optional<PcKey> withChord(PcKey key, Chord chord) {
  if (chord == Chord::kPlain) return key;
  // The application keypad types its character whatever the modifier.
  if (!key.extended) return key;
  const std::optional<KeyCode> code = chordedExtendedKey(key.code, chord);
  if (!code) return std::nullopt;
  return extended(lastCode(*code));
}

// Every scan code that the tables above can give, worked out from them once.
std::array<bool, 256> producibleScanCodes() {
  std::array<bool, 256> producible{};
  const auto mark = [&producible](const std::optional<KeyCode>& key) {
    if (key && key->size() == 2) producible[static_cast<unsigned char>((*key)[1])] = true;
  };
  constexpr Chord kChords[] = {Chord::kPlain, Chord::kShift, Chord::kCtrl, Chord::kAlt};
  for (const KeySequence& entry : kKeySequences) {
    if (!entry.key.extended) continue;
    for (Chord chord : kChords) mark(chordedExtendedKey(entry.key.code, chord));
  }
  for (int code = 0; code < 128; ++code) {
    for (Chord chord : kChords) mark(chordedTypingKey(code, chord));
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (const std::optional<int> code = altScanCode(byte)) mark(extendedKey(*code));
  }
  mark(extendedKey(kCtrlAtScanCode));
  return producible;
}

// ECMA-48 byte classes of a control sequence.
bool isParameter(unsigned byte) { return byte >= 0x30 && byte <= 0x3F; }
bool isIntermediate(unsigned byte) { return byte >= 0x20 && byte <= 0x2F; }
bool isFinal(unsigned byte) { return byte >= 0x40 && byte <= 0x7E; }

bool isDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

unsigned byteAt(std::string_view bytes, std::size_t index) {
  return static_cast<unsigned char>(bytes[index]);
}

struct InputSet {
  bool utf8;
  const std::array<std::uint8_t, 128>* upperHalf;  // of a single-byte set
};

enum class Outcome {
  kInput,          // a key or a mouse report was read
  kSkip,           // bytes that mean nothing to the programs
  kIncomplete,     // may still become a sequence: wait for more bytes
  kOverlong,       // a sequence too long to hold: drop it, and the rest of it
  kString,         // the start of a control string: drop it up to its end
  kKeyboardReply,  // the terminal answered that it speaks the kitty keyboard protocol
};

struct Token {
  Outcome outcome;
  std::size_t length;
  InputEvent input;  // what kInput read
};

Token keyToken(KeyCode key, std::size_t length) {
  return {Outcome::kInput, length, std::move(key)};
}
Token mouseToken(MouseEvent event, std::size_t length) { return {Outcome::kInput, length, event}; }
Token skipToken(std::size_t length) { return {Outcome::kSkip, length, {}}; }
Token incompleteToken() { return {Outcome::kIncomplete, 0, {}}; }
Token stringToken(std::size_t length) { return {Outcome::kString, length, {}}; }

// A sequence that has run out of bytes before its final byte.
Token unfinishedToken(std::size_t length) {
  return length >= kMaxHeldSequence ? Token{Outcome::kOverlong, length, {}} : incompleteToken();
}

// The key of a plain sequence pressed with `chord`; a sequence no key sends,
// or a chord the PC has no code for, is swallowed.
Token lookUp(std::string_view sequence, std::size_t length, Chord chord = Chord::kPlain) {
  const auto* found =
      std::find_if(std::begin(kKeySequences), std::end(kKeySequences),
                   [sequence](const KeySequence& entry) { return entry.bytes == sequence; });
  if (found == std::end(kKeySequences)) return skipToken(length);
  const std::optional<PcKey> key = withChord(found->key, chord);
  if (!key) return skipToken(length);
  return keyToken(toKeyCode(*key), length);
}

// The kitty keyboard protocol's report of a key, CSI code ; modifiers u,
// sent for ESC and for keys pressed with Ctrl or Alt once the protocol is
// switched on. Its reply to the query, CSI ? flags u, says the terminal
// speaks it.
Token kittyKey(std::string_view parameters, std::size_t length) {
  if (!parameters.empty() && parameters[0] == '?') {
    return isDigits(parameters.substr(1)) ? Token{Outcome::kKeyboardReply, length, {}}
                                          : skipToken(length);
  }
  // Sub-parameters after ':' (alternate keys, event types) are not asked for.
  const std::size_t separator = parameters.find(';');
  std::string_view codeText = parameters.substr(0, separator);
  codeText = codeText.substr(0, codeText.find(':'));
  std::string_view modifier =
      separator == std::string_view::npos ? std::string_view{} : parameters.substr(separator + 1);
  modifier = modifier.substr(0, modifier.find_first_of(":;"));
  if (!isDigits(codeText) || codeText.size() > 7) return skipToken(length);
  const std::optional<Chord> chord = chordOfModifier(modifier);
  if (!chord) return skipToken(length);
  int code = 0;
  for (char c : codeText) code = code * 10 + (c - '0');

  std::optional<KeyCode> key = chordedTypingKey(code, *chord);
  if (!key) return skipToken(length);
  return keyToken(std::move(*key), length);
}

// A complete CSI sequence without intermediates. xterm sends modifiers as a
// second parameter ("ESC [ 1 ; 5 A", "ESC [ 5 ; 2 ~"); rxvt ends a key with
// Shift in '$', with Ctrl in '^' and with both in '@' instead of '~'.
Token csiKey(std::string_view parameters, char finalByte, std::size_t length) {
  if (finalByte == 'u') return kittyKey(parameters, length);
  const std::size_t separator = parameters.find(';');
  const std::string_view first = parameters.substr(0, separator);
  const std::string_view modifier =
      separator == std::string_view::npos ? std::string_view{} : parameters.substr(separator + 1);
  std::optional<Chord> chord = chordOfModifier(modifier);
  if (!chord) return skipToken(length);
  std::string plain = "\033[";
  if (finalByte == '~' || finalByte == '$' || finalByte == '^' || finalByte == '@') {
    if (!isDigits(first)) return skipToken(length);
    if (finalByte != '~') {
      if (separator != std::string_view::npos) return skipToken(length);
      chord = finalByte == '$' ? Chord::kShift : Chord::kCtrl;
    }
    plain += first;
    plain += '~';
  } else {
    // A letter key carries 1 as a placeholder before its modifier; any other
    // first parameter is a report (a cursor position ends in R, like F3).
    if (!first.empty() && first != "1") return skipToken(length);
    if (first.empty() && separator != std::string_view::npos) return skipToken(length);
    plain += finalByte;
  }
  return lookUp(plain, length, *chord);
}

// A mouse report in SGR form, CSI < button ; column ; row M (or m for a
// release). The programs use the left button and the wheel; motion, other
// buttons and anything malformed are swallowed.
Token mouseReport(std::string_view parameters, bool pressed, std::size_t length) {
  // Three whole numbers, each of a sane size.
  int numbers[3] = {0, 0, 0};
  std::size_t field = 0;
  std::size_t digits = 0;
  for (char c : parameters) {
    if (c == ';') {
      if (digits == 0 || ++field == 3) return skipToken(length);
      digits = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++digits > 5) return skipToken(length);
    numbers[field] = numbers[field] * 10 + (c - '0');
  }
  if (field != 2 || digits == 0) return skipToken(length);
  const int button = numbers[0];
  const int column = numbers[1];
  const int row = numbers[2];
  constexpr int kMotion = 32;
  constexpr int kWheel = 64;
  if ((button & kMotion) != 0 || column < 1 || row < 1) return skipToken(length);
  std::optional<MouseEvent::Kind> kind;
  if ((button & kWheel) != 0) {
    if (pressed && (button & 3) == 0) kind = MouseEvent::Kind::kWheelUp;
    if (pressed && (button & 3) == 1) kind = MouseEvent::Kind::kWheelDown;
  } else if ((button & 3) == 0) {
    kind = pressed ? MouseEvent::Kind::kPress : MouseEvent::Kind::kRelease;
  }
  if (!kind) return skipToken(length);
  return mouseToken(MouseEvent{*kind, row, column}, length);
}

constexpr std::size_t kCsiBodyStart = 2;  // after ESC [

// ESC [ [ A .. ESC [ [ E: the Linux console's F1-F5.
Token readLinuxFunctionKey(std::string_view bytes) {
  constexpr std::size_t kLength = 4;
  if (bytes.size() < kLength) return incompleteToken();
  if (!isFinal(byteAt(bytes, kLength - 1))) return skipToken(kLength - 1);
  return lookUp(bytes.substr(0, kLength), kLength);
}

// An old-style mouse report carries button, column and row as three raw
// bytes after ESC [ M; read as keys they would type nonsense.
Token readLegacyMouseReport(std::string_view bytes) {
  constexpr std::size_t kLength = 6;
  if (bytes.size() < kLength) return incompleteToken();
  return skipToken(kLength);
}

Token readCsi(std::string_view bytes) {
  if (bytes.size() == kCsiBodyStart) return incompleteToken();
  if (bytes[kCsiBodyStart] == '[') return readLinuxFunctionKey(bytes);
  if (bytes[kCsiBodyStart] == 'M') return readLegacyMouseReport(bytes);

  std::size_t end = kCsiBodyStart;
  while (end < bytes.size() && isParameter(byteAt(bytes, end))) ++end;
  const std::string_view parameters = bytes.substr(kCsiBodyStart, end - kCsiBodyStart);
  // rxvt's Shift forms end in '$', which by its class would not end a
  // sequence; nothing else sends '$' straight after a bare number.
  if (end < bytes.size() && bytes[end] == '$' && isDigits(parameters)) {
    return csiKey(parameters, '$', end + 1);
  }
  const std::size_t intermediatesStart = end;
  while (end < bytes.size() && isIntermediate(byteAt(bytes, end))) ++end;
  if (end == bytes.size()) return unfinishedToken(end);

  const unsigned finalByte = byteAt(bytes, end);
  // A byte of no class here breaks the sequence off: what came before is
  // dropped, and the byte is read afresh (it may be Enter or another ESC).
  if (!isFinal(finalByte)) return skipToken(end);
  if (!parameters.empty() && parameters[0] == '<' && end == intermediatesStart &&
      (finalByte == 'M' || finalByte == 'm')) {
    return mouseReport(parameters.substr(1), finalByte == 'M', end + 1);
  }
  if (end > intermediatesStart) return skipToken(end + 1);  // no key has intermediates
  return csiKey(parameters, static_cast<char>(finalByte), end + 1);
}

constexpr std::size_t kSs3BodyStart = 2;  // after ESC O

Token readSs3(std::string_view bytes) {
  if (bytes.size() == kSs3BodyStart) return incompleteToken();
  std::size_t end = kSs3BodyStart;
  // Old xterm, konsole and VTE put modifiers here: ESC O 1 ; 2 P, ESC O 2 P.
  while (end < bytes.size() && isParameter(byteAt(bytes, end))) ++end;
  if (end == bytes.size()) return unfinishedToken(end);

  const unsigned finalByte = byteAt(bytes, end);
  if (isFinal(finalByte)) {
    // The modifier is the last parameter: "1;2" and "2" both mean Shift.
    const std::string_view parameters = bytes.substr(kSs3BodyStart, end - kSs3BodyStart);
    const std::size_t separator = parameters.rfind(';');
    const std::optional<Chord> chord = chordOfModifier(
        separator == std::string_view::npos ? parameters : parameters.substr(separator + 1));
    if (!chord) return skipToken(end + 1);
    std::string plain = "\033O";
    plain += static_cast<char>(finalByte);
    return lookUp(plain, end + 1, *chord);
  }
  // Nothing that could follow SS3: it was Alt with a capital O.
  if (end == kSs3BodyStart) return keyToken(extendedKey(*altScanCode('O')), kSs3BodyStart);
  return skipToken(end);
}

enum class Utf8Status { kComplete, kIncomplete, kInvalid };

struct Utf8Character {
  Utf8Status status;
  std::size_t length;
  char32_t character;
};

// Reads one UTF-8 character whose lead byte is not ASCII. Overlong forms,
// surrogates and code points past U+10FFFF are invalid.
Utf8Character readUtf8(std::string_view bytes) {
  const unsigned lead = byteAt(bytes, 0);
  std::size_t length = 0;
  char32_t character = 0;
  unsigned secondLow = 0x80;
  unsigned secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
    if (lead == 0xE0) secondLow = 0xA0;   // overlong
    if (lead == 0xED) secondHigh = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
    if (lead == 0xF0) secondLow = 0x90;   // overlong
    if (lead == 0xF4) secondHigh = 0x8F;  // past U+10FFFF
  } else {
    return {Utf8Status::kInvalid, 1, 0};
  }
  for (std::size_t index = 1; index < length; ++index) {
    if (index == bytes.size()) return {Utf8Status::kIncomplete, 0, 0};
    const unsigned next = byteAt(bytes, index);
    const unsigned low = index == 1 ? secondLow : 0x80;
    const unsigned high = index == 1 ? secondHigh : 0xBF;
    // Only the lead byte is dropped: the odd byte may start something valid.
    if (next < low || next > high) return {Utf8Status::kInvalid, 1, 0};
    character = (character << 6) | (next & 0x3F);
  }
  return {Utf8Status::kComplete, length, character};
}

// A C1 control (0x80-0x9F), as some terminals send them: CSI and SS3 read
// as their ESC forms, the string introducers start a string, the rest means
// nothing to the programs. `rest` follows the control, which took
// `introducerLength` bytes.
Token readEightBitControl(unsigned control, std::string_view rest, std::size_t introducerLength) {
  constexpr unsigned kDcs = 0x90;
  constexpr unsigned kSos = 0x98;
  constexpr unsigned kCsi = 0x9B;
  constexpr unsigned kOsc = 0x9D;
  constexpr unsigned kPm = 0x9E;
  constexpr unsigned kApc = 0x9F;
  constexpr unsigned kSs3 = 0x8F;
  if (control == kDcs || control == kSos || control == kOsc || control == kPm || control == kApc) {
    return stringToken(introducerLength);
  }
  if (control != kCsi && control != kSs3) return skipToken(introducerLength);
  // No sequence is read past kMaxHeldSequence bytes, so no more of what
  // follows (a paste, perhaps) is copied.
  std::string sevenBit = "\033";
  sevenBit += control == kCsi ? '[' : 'O';
  sevenBit += rest.substr(0, kMaxHeldSequence);
  Token token = control == kCsi ? readCsi(sevenBit) : readSs3(sevenBit);
  if (token.outcome == Outcome::kIncomplete) return token;
  // SS3 with nothing after it that could end it is no Alt+O here.
  if (token.length <= 2) return skipToken(introducerLength);
  token.length = token.length - 2 + introducerLength;
  return token;
}

Token readTypedCharacter(std::string_view bytes, const InputSet& input) {
  const unsigned first = byteAt(bytes, 0);
  if (!input.utf8) {
    // A single-byte set: its upper half is characters from 0xA0, and the C1
    // controls below that.
    if (first < 0xA0) return readEightBitControl(first, bytes.substr(1), 1);
    const std::uint8_t code = (*input.upperHalf)[first - 0x80];
    return code >= 0x80 ? keyToken(ordinaryKey(code), 1) : skipToken(1);
  }
  const Utf8Character read = readUtf8(bytes);
  if (read.status == Utf8Status::kIncomplete) return incompleteToken();
  if (read.status == Utf8Status::kInvalid) return skipToken(read.length);
  // In UTF-8 the C1 controls come as characters U+0080 to U+009F.
  if (read.character >= 0x80 && read.character < 0xA0) {
    return readEightBitControl(read.character, bytes.substr(read.length), read.length);
  }
  // Only the upper half: the pictures in the lower half stand for control
  // codes, and a typed arrow must not act as ESC.
  const std::optional<std::uint8_t> code = unicodeToCp437(read.character);
  if (code && *code >= 0x80) return keyToken(ordinaryKey(*code), read.length);
  return skipToken(read.length);
}

Token readEscape(std::string_view bytes, const InputSet& input) {
  if (bytes.size() == 1) return incompleteToken();
  const unsigned next = byteAt(bytes, 1);
  // The first ESC cannot start anything now: it was a key press of its own.
  if (next == static_cast<unsigned char>(kEscapeByte)) {
    return keyToken(ordinaryKey(ascii::kEscape), 1);
  }
  if (next == '[') return readCsi(bytes);
  if (next == 'O') return readSs3(bytes);
  // OSC, DCS, APC and PM strings (a terminal's replies, most of them) begin
  // with what Alt and a key would send. What follows at once tells them
  // apart: the string's body arrives with its start, a key typed after Alt
  // a human moment later.
  if (next == ']' || next == 'P' || next == '_' || next == '^') {
    if (bytes.size() == 2) return incompleteToken();
    const unsigned body = byteAt(bytes, 2);
    const bool isString = next == ']'   ? body >= '0' && body <= '9'
                          : next == 'P' ? isParameter(body) || isIntermediate(body)
                                        : body >= 0x20 && body < 0x7F;
    if (isString) return stringToken(2);
  }
  if (const std::optional<int> scanCode = altScanCode(next)) {
    return keyToken(extendedKey(*scanCode), 2);
  }
  // Alt with any other key: the PC has no code for it, and it must not be
  // taken for ESC.
  if (next < 0x80 || !input.utf8) return skipToken(2);
  const Utf8Character read = readUtf8(bytes.substr(1));
  if (read.status == Utf8Status::kIncomplete) return incompleteToken();
  if (read.status == Utf8Status::kInvalid) return skipToken(1);
  return skipToken(1 + read.length);
}

Token readToken(std::string_view bytes, const InputSet& input) {
  const unsigned first = byteAt(bytes, 0);
  if (first == static_cast<unsigned char>(kEscapeByte)) return readEscape(bytes, input);
  if (first == kDeleteByte || first == ascii::kBackspace) {
    return keyToken(ordinaryKey(ascii::kBackspace), 1);
  }
  if (first == 0) return keyToken(extendedKey(kCtrlAtScanCode), 1);
  if (first < 0x80) return keyToken(ordinaryKey(static_cast<int>(first)), 1);
  return readTypedCharacter(bytes, input);
}

// What held bytes were, once no more has come: a lone ESC is the ESC key,
// ESC O and ESC [ are Alt with O and with [; the rest of a sequence is
// dropped.
std::optional<KeyCode> settleHeldBytes(std::string_view held) {
  if (held == "\033") return ordinaryKey(ascii::kEscape);
  if (held.size() == 2 && held[0] == kEscapeByte) {
    // ESC O, ESC [, ESC ], ESC P ...: Alt with that key, where it has a code.
    if (const std::optional<int> scanCode = altScanCode(byteAt(held, 1))) {
      return extendedKey(*scanCode);
    }
  }
  return std::nullopt;
}

// Where a control string ends: BEL, ST (ESC \\), or CAN or SUB, which cancel
// it. ESC with anything else ends it too, and starts something new.
bool endsString(unsigned byte) { return byte == 0x07 || byte == 0x18 || byte == 0x1A; }

}  // namespace

bool decoderCanProduce(int scanCode) {
  static const std::array<bool, 256> kProducible = producibleScanCodes();
  return scanCode >= 0 && scanCode < 256 && kProducible[static_cast<std::size_t>(scanCode)];
}

// pendingSince_ is when held bytes last grew: the timeout runs from the last
// byte, so a sequence that a slow link delivers in pieces still decodes, and
// the length limit keeps a never-ending one from being held for ever.
bool KeyDecoder::overdue(Clock::time_point now) const {
  return holding() && now >= pendingSince_ + escapeTimeout_;
}

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now, bool lateRead) {
  // The silence before these bytes has already settled what the held bytes
  // were, however late the caller comes to tell.
  if (!lateRead && overdue(now)) decode(true);
  if (bytes.empty()) return;
  pending_.append(bytes);
  pendingSince_ = now;
  decode(false);
}

std::optional<InputEvent> KeyDecoder::next(Clock::time_point now) {
  if (overdue(now)) decode(true);
  if (ready_.empty()) return std::nullopt;
  InputEvent input = std::move(ready_.front());
  ready_.pop_front();
  return input;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
  if (!holding()) return std::nullopt;
  return pendingSince_ + escapeTimeout_;
}

void KeyDecoder::decode(bool timedOut) {
  const std::string_view bytes = pending_;
  std::size_t used = 0;
  while (used < bytes.size()) {
    const unsigned byte = byteAt(bytes, used);
    if (swallowing_ == Swallow::kString) {
      if (byte == static_cast<unsigned char>(kEscapeByte)) {
        if (used + 1 == bytes.size()) {
          if (!timedOut) break;  // ESC \ may still come
          used = bytes.size();
          break;
        }
        swallowing_ = Swallow::kNothing;
        if (bytes[used + 1] == '\\') used += 2;
        continue;
      }
      ++used;
      constexpr unsigned kStringTerminator = 0x9C;
      if (endsString(byte) || (byte == kStringTerminator && (eightBitString_ || !utf8Input_))) {
        swallowing_ = Swallow::kNothing;
      }
      continue;
    }
    if (swallowing_ == Swallow::kControlSequence) {
      if (isParameter(byte) || isIntermediate(byte)) {
        ++used;
        continue;
      }
      swallowing_ = Swallow::kNothing;
      if (isFinal(byte)) ++used;
      continue;
    }
    Token token = readToken(bytes.substr(used), InputSet{utf8Input_, &upperHalf_});
    if (token.outcome == Outcome::kIncomplete) {
      if (!timedOut) break;
      if (std::optional<KeyCode> key = settleHeldBytes(bytes.substr(used))) {
        ready_.emplace_back(std::move(*key));
      }
      used = bytes.size();
      break;
    }
    if (token.outcome == Outcome::kInput) ready_.push_back(std::move(token.input));
    if (token.outcome == Outcome::kOverlong) swallowing_ = Swallow::kControlSequence;
    if (token.outcome == Outcome::kString) {
      swallowing_ = Swallow::kString;
      eightBitString_ = byte >= 0x80;
    }
    if (token.outcome == Outcome::kKeyboardReply) keyboardReply_ = true;
    used += token.length;
  }
  pending_.erase(0, used);
  // Silence ends whatever was being swallowed: a string cut off for ever
  // must not eat the keys typed after it.
  if (timedOut) swallowing_ = Swallow::kNothing;
}

void KeyDecoder::setSingleByteInput(const std::array<std::uint8_t, 128>& upperHalf) {
  utf8Input_ = false;
  upperHalf_ = upperHalf;
}

bool KeyDecoder::takeKeyboardProtocolReply() {
  const bool replied = keyboardReply_;
  keyboardReply_ = false;
  return replied;
}

}  // namespace console
