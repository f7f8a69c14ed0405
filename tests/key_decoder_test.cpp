// SPDX-License-Identifier: MIT
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "console/input_event.h"

namespace {

using console::extendedKey;
using console::KeyCode;
using console::KeyDecoder;
using console::ordinaryKey;
// What the decoder gives: keys, and mouse events for mouse reports.
using Decoded = std::vector<console::InputEvent>;
using std::chrono::milliseconds;
namespace scan = console::scan;

const KeyDecoder::Clock::time_point kStart{};
constexpr milliseconds kTimeout = KeyDecoder::kEscapeTimeout;

KeyCode typed(char character) { return KeyCode(1, character); }

// Everything the decoder has ready at `now`.
Decoded drain(KeyDecoder& decoder, KeyDecoder::Clock::time_point now) {
  Decoded keys;
  while (std::optional<console::InputEvent> input = decoder.next(now)) keys.push_back(*input);
  return keys;
}

// The keys that bytes arriving together give at once, without waiting.
Decoded decodeAtOnce(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes, kStart);
  return drain(decoder, kStart);
}

// The keys that bytes arriving together give once the input has gone quiet.
Decoded decodeSettled(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes, kStart);
  return drain(decoder, kStart + kTimeout);
}

struct SequenceCase {
  const char* source;
  std::string bytes;
  KeyCode key;
};

const SequenceCase kSequences[] = {
    {"xterm normal mode", "\033[A", extendedKey(scan::kUp)},
    {"xterm normal mode", "\033[B", extendedKey(scan::kDown)},
    {"xterm normal mode", "\033[C", extendedKey(scan::kRight)},
    {"xterm normal mode", "\033[D", extendedKey(scan::kLeft)},
    {"xterm normal mode", "\033[H", extendedKey(scan::kHome)},
    {"xterm normal mode", "\033[F", extendedKey(scan::kEnd)},
    {"xterm application mode", "\033OA", extendedKey(scan::kUp)},
    {"xterm application mode", "\033OB", extendedKey(scan::kDown)},
    {"xterm application mode", "\033OC", extendedKey(scan::kRight)},
    {"xterm application mode", "\033OD", extendedKey(scan::kLeft)},
    {"xterm application mode", "\033OH", extendedKey(scan::kHome)},
    {"xterm application mode", "\033OF", extendedKey(scan::kEnd)},
    {"xterm, VTE, konsole", "\033OP", extendedKey(scan::kF1)},
    {"xterm, VTE, konsole", "\033OQ", extendedKey(scan::kF2)},
    {"xterm, VTE, konsole", "\033OR", extendedKey(scan::kF3)},
    {"xterm, VTE, konsole", "\033OS", extendedKey(scan::kF4)},
    {"xterm, VTE, konsole", "\033[15~", extendedKey(scan::kF5)},
    {"xterm, VTE, konsole", "\033[17~", extendedKey(scan::kF6)},
    {"xterm, VTE, konsole", "\033[18~", extendedKey(scan::kF7)},
    {"xterm, VTE, konsole", "\033[19~", extendedKey(scan::kF8)},
    {"xterm, VTE, konsole", "\033[20~", extendedKey(scan::kF9)},
    {"xterm, VTE, konsole", "\033[21~", extendedKey(scan::kF10)},
    {"xterm, VTE, konsole", "\033[23~", extendedKey(scan::kF11)},
    {"xterm, VTE, konsole", "\033[24~", extendedKey(scan::kF12)},
    {"xterm, VTE, konsole", "\033[2~", extendedKey(scan::kInsert)},
    {"xterm, VTE, konsole", "\033[3~", extendedKey(scan::kDelete)},
    {"xterm, VTE, konsole", "\033[5~", extendedKey(scan::kPgUp)},
    {"xterm, VTE, konsole", "\033[6~", extendedKey(scan::kPgDn)},
    {"Linux console", "\033[[A", extendedKey(scan::kF1)},
    {"Linux console", "\033[[B", extendedKey(scan::kF2)},
    {"Linux console", "\033[[C", extendedKey(scan::kF3)},
    {"Linux console", "\033[[D", extendedKey(scan::kF4)},
    {"Linux console", "\033[[E", extendedKey(scan::kF5)},
    {"tmux, screen, Linux console", "\033[1~", extendedKey(scan::kHome)},
    {"tmux, screen, Linux console", "\033[4~", extendedKey(scan::kEnd)},
    {"rxvt", "\033[11~", extendedKey(scan::kF1)},
    {"rxvt", "\033[12~", extendedKey(scan::kF2)},
    {"rxvt", "\033[13~", extendedKey(scan::kF3)},
    {"rxvt", "\033[14~", extendedKey(scan::kF4)},
    {"rxvt", "\033[7~", extendedKey(scan::kHome)},
    {"rxvt", "\033[8~", extendedKey(scan::kEnd)},
    {"rxvt Shift", "\033[a", extendedKey(scan::kUp)},
    {"rxvt Shift", "\033[d", extendedKey(scan::kLeft)},
    {"application keypad", "\033OM", typed('\r')},
    {"application keypad", "\033Op", typed('0')},
    {"application keypad", "\033Oy", typed('9')},
    {"application keypad", "\033Ok", typed('+')},
    {"Shift+Tab", "\033[Z", extendedKey(15)},
    {"DEL", "\x7F", typed('\b')},
    {"Ctrl-H", "\b", typed('\b')},
    {"Enter", "\r", typed('\r')},
    {"Ctrl-J", "\n", typed('\n')},
    {"Tab", "\t", typed('\t')},
    {"Ctrl-A", "\x01", typed('\x01')},
    {"Ctrl-Z", "\x1A", typed('\x1A')},
    {"Ctrl-@", std::string(1, '\0'), extendedKey(3)},
    {"blank", " ", typed(' ')},
    {"letter", "a", typed('a')},
    {"capital", "Z", typed('Z')},
    {"digit", "5", typed('5')},
    {"tilde", "~", typed('~')},
};

// Keys pressed with Shift, Ctrl or Alt give the PC's own codes for those
// chords; Shift with a cursor or editing key is the plain key there.
const SequenceCase kChords[] = {
    {"Shift+F1, xterm", "\033[1;2P", extendedKey(84)},
    {"Ctrl+F1, xterm", "\033[1;5P", extendedKey(94)},
    {"Alt+F1, xterm", "\033[1;3P", extendedKey(104)},
    {"Meta+F1, xterm, taken as Alt", "\033[1;9P", extendedKey(104)},
    {"Ctrl+Alt+F1: Alt wins", "\033[1;7P", extendedKey(104)},
    {"Ctrl+Shift+F1: Ctrl wins", "\033[1;6P", extendedKey(94)},
    {"Shift+F1, old xterm and konsole", "\033O1;2P", extendedKey(84)},
    {"Shift+F2, old VTE", "\033O2Q", extendedKey(85)},
    {"Ctrl+F3, old VTE", "\033O5R", extendedKey(96)},
    {"Shift+F4", "\033[1;2S", extendedKey(87)},
    {"Shift+F5", "\033[15;2~", extendedKey(88)},
    {"Ctrl+F10", "\033[21;5~", extendedKey(103)},
    {"Alt+F10", "\033[21;3~", extendedKey(113)},
    {"F11", "\033[23~", extendedKey(133)},
    {"F12", "\033[24~", extendedKey(134)},
    {"Shift+F11", "\033[23;2~", extendedKey(135)},
    {"Shift+F12", "\033[24;2~", extendedKey(136)},
    {"Ctrl+F11", "\033[23;5~", extendedKey(137)},
    {"Ctrl+Shift+F12", "\033[24;6~", extendedKey(138)},
    {"Alt+F11", "\033[23;3~", extendedKey(139)},
    {"Alt+F12", "\033[24;3~", extendedKey(140)},
    {"Ctrl+Left", "\033[1;5D", extendedKey(115)},
    {"Ctrl+Right", "\033[1;5C", extendedKey(116)},
    {"Ctrl+End", "\033[1;5F", extendedKey(117)},
    {"Ctrl+PgDn", "\033[6;5~", extendedKey(118)},
    {"Ctrl+Home", "\033[1;5H", extendedKey(119)},
    {"Ctrl+PgUp", "\033[5;5~", extendedKey(132)},
    {"Ctrl+Up", "\033[1;5A", extendedKey(141)},
    {"Ctrl+Down", "\033[1;5B", extendedKey(145)},
    {"Ctrl+Insert", "\033[2;5~", extendedKey(146)},
    {"Ctrl+Delete", "\033[3;5~", extendedKey(147)},
    {"Alt+Home", "\033[1;3H", extendedKey(151)},
    {"Alt+Up", "\033[1;3A", extendedKey(152)},
    {"Alt+PgUp", "\033[5;3~", extendedKey(153)},
    {"Alt+Left", "\033[1;3D", extendedKey(155)},
    {"Alt+Right", "\033[1;3C", extendedKey(157)},
    {"Alt+End", "\033[1;3F", extendedKey(159)},
    {"Alt+Down", "\033[1;3B", extendedKey(160)},
    {"Alt+PgDn", "\033[6;3~", extendedKey(161)},
    {"Alt+Insert", "\033[2;3~", extendedKey(162)},
    {"Alt+Delete", "\033[3;3~", extendedKey(163)},
    {"Shift+Left", "\033[1;2D", extendedKey(scan::kLeft)},
    {"Shift+End", "\033[1;2F", extendedKey(scan::kEnd)},
    {"Shift+PgUp", "\033[5;2~", extendedKey(scan::kPgUp)},
    {"Shift+Delete", "\033[3;2~", extendedKey(scan::kDelete)},
    {"Shift+Up, application mode", "\033O2A", extendedKey(scan::kUp)},
    {"Ctrl+Up, rxvt", "\033Oa", extendedKey(141)},
    {"Ctrl+Down, rxvt", "\033Ob", extendedKey(145)},
    {"Ctrl+Right, rxvt", "\033Oc", extendedKey(116)},
    {"Ctrl+Left, rxvt", "\033Od", extendedKey(115)},
    {"Shift+Insert, rxvt", "\033[2$", extendedKey(scan::kInsert)},
    {"Shift+F11, rxvt", "\033[23$", extendedKey(135)},
    {"Ctrl+Delete, rxvt", "\033[3^", extendedKey(147)},
    {"Ctrl+F12, rxvt", "\033[24^", extendedKey(138)},
    {"Ctrl+Shift+PgUp, rxvt", "\033[5@", extendedKey(132)},
    {"Shift+Tab", "\033[Z", extendedKey(15)},
    {"Shift+Tab with the modifier spelt out", "\033[1;2Z", extendedKey(15)},
    {"Caps Lock does not change a key", "\033[1;69P", extendedKey(94)},
    {"Alt+-", "\033-", extendedKey(130)},
    {"Alt+=", "\033=", extendedKey(131)},
    {"Alt+;", "\033;", extendedKey(39)},
    {"Alt+'", "\033'", extendedKey(40)},
    {"Alt+`", "\033`", extendedKey(41)},
    {"Alt+,", "\033,", extendedKey(51)},
    {"Alt+.", "\033.", extendedKey(52)},
    {"Alt+/", "\033/", extendedKey(53)},
    {"Alt+Backspace", "\033\x7F", extendedKey(14)},
    {"Alt+Enter", "\033\r", extendedKey(28)},
    {"Alt+Tab", "\033\t", extendedKey(165)},
};

TEST(KeyDecoderChords, EachGivesThePcCodeOfItsChord) {
  for (const SequenceCase& test : kChords) {
    EXPECT_EQ(decodeAtOnce(test.bytes + "q"), (Decoded{test.key, typed('q')})) << test.source;
  }
}

TEST(KeyDecoderChords, ChordsThePcHasNoCodeForAreSwallowed) {
  for (const char* chord : {"\033[1;5Z", "\033[1;3Z", "\033[1;:A", "\033[1;0A", "\033[1;2;3A",
                            "\033[;5A", "\033[2;5^"}) {
    EXPECT_EQ(decodeAtOnce(std::string(chord) + "q"), Decoded{typed('q')}) << chord;
  }
}

TEST(KeyDecoderChords, AltBracketIsOnlyToldFromASequenceBySilence) {
  EXPECT_EQ(decodeAtOnce("\033["), Decoded{});
  EXPECT_EQ(decodeSettled("\033["), Decoded{extendedKey(26)});
}

TEST(KeyDecoderSequences, EachDecodesAtOnceWithoutWaitingForTheTimeout) {
  for (const SequenceCase& test : kSequences) {
    EXPECT_EQ(decodeAtOnce(test.bytes), Decoded{test.key}) << test.source;
  }
}

TEST(KeyDecoderSequences, EachEndsExactlyWhereTheNextKeyBegins) {
  for (const SequenceCase& test : kSequences) {
    EXPECT_EQ(decodeAtOnce(test.bytes + "x"), (Decoded{test.key, typed('x')})) << test.source;
    EXPECT_EQ(decodeAtOnce(test.bytes + "\033[B"), (Decoded{test.key, extendedKey(scan::kDown)}))
        << test.source;
  }
}

TEST(KeyDecoderSequences, TypedTextComesOutKeyByKey) {
  EXPECT_EQ(decodeAtOnce("Hi!\r"), (Decoded{typed('H'), typed('i'), typed('!'), typed('\r')}));
}

struct SplitCase {
  std::string bytes;
  Decoded keys;
};

const SplitCase kSplitCases[] = {
    {"\033[1;5A", {extendedKey(scan::kCtrlUp)}},
    {"\033OP", {extendedKey(scan::kF1)}},
    {"\033[[B", {extendedKey(scan::kF2)}},
    {"\033[23$", {extendedKey(135)}},
    {"\033O1;2Q", {extendedKey(85)}},
    {"\033[<0;12;5M", {console::MouseEvent{console::MouseEvent::Kind::kPress, 5, 12}}},
    {"\033[M !!", {}},
    {"\xC3\xA9", {ordinaryKey(130)}},
    {"\xE2\x96\x91", {ordinaryKey(176)}},
    {"\033\xC3\xA9", {}},
};

TEST(KeyDecoderSplitReads, EverySplitPointWaitsAndThenDecodes) {
  for (const SplitCase& test : kSplitCases) {
    for (std::size_t split = 1; split < test.bytes.size(); ++split) {
      KeyDecoder decoder;
      decoder.feed(test.bytes.substr(0, split), kStart);
      EXPECT_EQ(drain(decoder, kStart), Decoded{}) << "split at " << split;
      EXPECT_EQ(decoder.deadline(), kStart + kTimeout) << "split at " << split;
      // The key after it shows that the sequence ended where it should.
      const auto later = kStart + milliseconds(10);
      decoder.feed(test.bytes.substr(split) + "q", later);
      Decoded expected = test.keys;
      expected.push_back(typed('q'));
      EXPECT_EQ(drain(decoder, later), expected) << "split at " << split;
    }
  }
}

TEST(KeyDecoderSplitReads, ByteByByteDecodesWhileEachGapIsWithinTheTimeout) {
  // Whole sequence spans more than the timeout; each gap is shorter.
  const milliseconds gap = kTimeout - milliseconds(1);
  for (const SplitCase& test : kSplitCases) {
    KeyDecoder decoder;
    auto now = kStart;
    Decoded keys;
    for (char byte : test.bytes + "q") {
      decoder.feed(std::string(1, byte), now);
      for (const console::InputEvent& input : drain(decoder, now)) keys.push_back(input);
      now += gap;
    }
    Decoded expected = test.keys;
    expected.push_back(typed('q'));
    EXPECT_EQ(keys, expected) << "sequence of " << test.bytes.size() << " bytes";
  }
}

TEST(KeyDecoderSplitReads, BytesReadLateStillCompleteTheHeldSequence) {
  // The program was busy past the timeout while the rest of the sequence
  // sat unread: told so, the decoder joins the pieces.
  const auto late = kStart + kTimeout + milliseconds(40);
  KeyDecoder joined;
  joined.feed("x\x1b", kStart);
  joined.feed("[B\x1b[", late, /*lateRead=*/true);
  EXPECT_EQ(drain(joined, late), (Decoded{typed('x'), extendedKey(scan::kDown)}));
  EXPECT_EQ(joined.deadline(), late + kTimeout);  // the new tail waits afresh
  joined.feed("A", late + milliseconds(5));
  EXPECT_EQ(drain(joined, late + milliseconds(5)), Decoded{extendedKey(scan::kUp)});

  // Not told so, the silence settled the ESC first.
  KeyDecoder settled;
  settled.feed("\x1b", kStart);
  settled.feed("[B", late);
  const Decoded keys = drain(settled, late + kTimeout);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), console::InputEvent(typed('\x1b')));
}

TEST(KeyDecoderSplitReads, AnIncompleteSequenceIsDroppedAtTheTimeout) {
  for (const char* held : {"\033[1", "\033[1;5", "\033[[", "\033O1;", "\xC3", "\xE2\x96"}) {
    KeyDecoder decoder;
    decoder.feed(held, kStart);
    EXPECT_EQ(drain(decoder, kStart + kTimeout), Decoded{}) << held;
    EXPECT_EQ(decoder.deadline(), std::nullopt) << held;
    decoder.feed("A", kStart + kTimeout);
    EXPECT_EQ(drain(decoder, kStart + kTimeout), Decoded{typed('A')}) << held;
  }
}

TEST(KeyDecoderEscape, ALoneEscapeIsTheEscapeKeyOnlyOnceTheTimeoutHasPassed) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  decoder.feed("\033", kStart);
  EXPECT_EQ(decoder.next(kStart), std::nullopt);
  EXPECT_EQ(decoder.deadline(), kStart + kTimeout);
  EXPECT_EQ(decoder.next(kStart + kTimeout - milliseconds(1)), std::nullopt);
  EXPECT_EQ(decoder.next(kStart + kTimeout), console::InputEvent(ordinaryKey(27)));
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  EXPECT_EQ(decoder.next(kStart + kTimeout), std::nullopt);
}

TEST(KeyDecoderEscape, TheRestOfASequenceWithinTheTimeoutMakesItOneKey) {
  KeyDecoder decoder;
  decoder.feed("\033", kStart);
  decoder.feed("[A", kStart + kTimeout - milliseconds(1));
  EXPECT_EQ(drain(decoder, kStart + kTimeout), Decoded{extendedKey(scan::kUp)});
}

TEST(KeyDecoderEscape, BytesAfterTheTimeoutAreNewKeysEvenIfNextWasNotCalledInBetween) {
  KeyDecoder decoder;
  decoder.feed("\033", kStart);
  const auto late = kStart + kTimeout + milliseconds(15);
  decoder.feed("[A", late);
  EXPECT_EQ(drain(decoder, late), (Decoded{ordinaryKey(27), typed('['), typed('A')}));
}

TEST(KeyDecoderEscape, EscapeEscapeIsOneEscapeKeyAtOnceAndTheSecondWaits) {
  KeyDecoder decoder;
  decoder.feed("\033\033", kStart);
  EXPECT_EQ(drain(decoder, kStart), Decoded{ordinaryKey(27)});
  EXPECT_EQ(drain(decoder, kStart + kTimeout), Decoded{ordinaryKey(27)});
}

TEST(KeyDecoderEscape, EscapeBeforeASequenceIsAKeyOfItsOwn) {
  EXPECT_EQ(decodeAtOnce("\033\033[A"), (Decoded{ordinaryKey(27), extendedKey(scan::kUp)}));
  EXPECT_EQ(decodeAtOnce("\033\033\033OP"),
            (Decoded{ordinaryKey(27), ordinaryKey(27), extendedKey(scan::kF1)}));
}

TEST(KeyDecoderEscape, KeysBeforeAHeldEscapeAreReadyAtOnce) {
  KeyDecoder decoder;
  decoder.feed("ab\033", kStart);
  EXPECT_EQ(drain(decoder, kStart), (Decoded{typed('a'), typed('b')}));
  EXPECT_EQ(drain(decoder, kStart + kTimeout), Decoded{ordinaryKey(27)});
}

TEST(KeyDecoderEscape, EscapeWithCapitalOAloneIsAltO) {
  // ESC O begins the application-mode sequences too, so only silence tells.
  KeyDecoder decoder;
  decoder.feed("\033O", kStart);
  EXPECT_EQ(drain(decoder, kStart), Decoded{});
  EXPECT_EQ(drain(decoder, kStart + kTimeout), Decoded{extendedKey(24)});
  EXPECT_EQ(decodeAtOnce("\033O\r"), (Decoded{extendedKey(24), typed('\r')}));
}

struct AltCase {
  std::string bytes;
  int scanCode;
};

const AltCase kAltChords[] = {
    {"\033q", 16}, {"\033p", 25}, {"\033a", 30}, {"\033l", 38},  {"\033z", 44},  {"\033m", 50},
    {"\033Q", 16}, {"\033M", 50}, {"\033o", 24}, {"\0331", 120}, {"\0339", 128}, {"\0330", 129},
};

TEST(KeyDecoderAltChords, LettersAndDigitsGiveThePcAltScanCodesAtOnce) {
  for (const AltCase& test : kAltChords) {
    EXPECT_EQ(decodeAtOnce(test.bytes), Decoded{extendedKey(test.scanCode)}) << test.bytes;
  }
}

TEST(KeyDecoderAltChords, OtherChordsAreDroppedAndNeverActAsEscape) {
  for (const char* chord : {"\033!", "\033 ", "\033{", "\033\x01", "\033\xC3\xA9"}) {
    EXPECT_EQ(decodeSettled(std::string(chord) + "q"), Decoded{typed('q')}) << chord;
  }
}

const char* const kUnknownSequences[] = {
    "\033[<35;12;5M",      // mouse motion, SGR form
    "\033[<2;12;5M",       // right button, SGR form
    "\033[32;12;5M",       // mouse, decimal form
    "\033[M !!",           // mouse, legacy form with raw bytes
    "\033[M\xFF\x80\xC3",  // legacy form, bytes that look like UTF-8
    "\033[200~",           // bracketed paste start
    "\033[201~",           // bracketed paste end
    "\033[I",              // focus in
    "\033[O",              // focus out
    "\033[12;40R",         // cursor position report
    "\033[?62;22c",        // primary device attributes
    "\033[>41;380;0c",     // secondary device attributes
    "\033[?2004;2$y",      // mode report
    "\033[0n",             // status report
    "\033[27;5;13~",       // modified Enter, xterm's other-keys form
    "\033[57399u",         // keypad 0, kitty protocol form
    "\033[27;5u",          // Ctrl+ESC, kitty protocol form
    "\033[25~",            // F13
    "\033[E",              // keypad centre
    "\033[2A",             // a cursor key with a count nobody sends
    "\033OZ",              // unknown SS3
    "\033O2E",             // unknown SS3 with a modifier
};

TEST(KeyDecoderUnknownSequences, AreSwallowedWholeWithoutEatingTheNextKey) {
  for (const char* sequence : kUnknownSequences) {
    EXPECT_EQ(decodeAtOnce(std::string(sequence) + "q"), Decoded{typed('q')}) << sequence;
    EXPECT_EQ(decodeAtOnce(std::string(sequence) + "\033[A"), Decoded{extendedKey(scan::kUp)})
        << sequence;
  }
}

TEST(KeyDecoderUnknownSequences, PastedTextBetweenMarkersIsTyped) {
  EXPECT_EQ(decodeAtOnce("\033[200~hi\033[201~"), (Decoded{typed('h'), typed('i')}));
}

TEST(KeyDecoderMalformedSequences, AByteThatCannotContinueIsReadAfresh) {
  EXPECT_EQ(decodeAtOnce("\033[1;5\r"), Decoded{typed('\r')});
  EXPECT_EQ(decodeAtOnce("\033[12\033[A"), Decoded{extendedKey(scan::kUp)});
  EXPECT_EQ(decodeAtOnce("\033[1;\xC3\xA9"), Decoded{ordinaryKey(130)});
  EXPECT_EQ(decodeAtOnce("\033O1\r"), Decoded{typed('\r')});
  EXPECT_EQ(decodeAtOnce("\033[[\r"), Decoded{typed('\r')});
}

TEST(KeyDecoderMalformedSequences, AnOverlongSequenceArrivingAtOnceIsSwallowedWhole) {
  const std::string parameters(500, '1');
  EXPECT_EQ(decodeAtOnce("\033[" + parameters + "~q"), Decoded{typed('q')});
  EXPECT_EQ(decodeAtOnce("\033O" + parameters + "Zq"), Decoded{typed('q')});
}

TEST(KeyDecoderMalformedSequences, AnOverlongSequenceArrivingByteByByteIsSwallowedWhole) {
  KeyDecoder decoder;
  Decoded keys;
  const std::string bytes = "\033[" + std::string(500, ';') + "~q";
  for (char byte : bytes) {
    decoder.feed(std::string(1, byte), kStart);
    for (const console::InputEvent& input : drain(decoder, kStart)) keys.push_back(input);
  }
  EXPECT_EQ(keys, Decoded{typed('q')});
  EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoderMalformedSequences, AnOverlongSequenceGivesWayToAKeyOutsideIt) {
  KeyDecoder decoder;
  for (int i = 0; i < 500; ++i) decoder.feed(i == 0 ? "\033[" : "1", kStart);
  EXPECT_EQ(drain(decoder, kStart), Decoded{});
  decoder.feed("\r", kStart);
  EXPECT_EQ(drain(decoder, kStart), Decoded{typed('\r')});
}

TEST(KeyDecoderMalformedSequences, AnOverlongSequenceIsLetGoAtTheTimeout) {
  KeyDecoder decoder;
  decoder.feed("\033[" + std::string(500, '1'), kStart);
  EXPECT_EQ(decoder.deadline(), kStart + kTimeout);
  EXPECT_EQ(drain(decoder, kStart + kTimeout), Decoded{});
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  decoder.feed("7", kStart + kTimeout);
  EXPECT_EQ(drain(decoder, kStart + kTimeout), Decoded{typed('7')});
}

struct Utf8Case {
  const char* what;
  std::string bytes;
  Decoded keys;
};

const Utf8Case kUtf8Cases[] = {
    {"e acute", "\xC3\xA9", {ordinaryKey(130)}},
    {"pound sign", "\xC2\xA3", {ordinaryKey(156)}},
    {"C cedilla", "\xC3\x87", {ordinaryKey(128)}},
    {"n tilde", "\xC3\xB1", {ordinaryKey(164)}},
    {"sharp s", "\xC3\x9F", {ordinaryKey(225)}},
    {"light shade", "\xE2\x96\x91", {ordinaryKey(176)}},
    {"double horizontal", "\xE2\x95\x90", {ordinaryKey(205)}},
    {"no-break space", "\xC2\xA0", {ordinaryKey(255)}},
    {"black square", "\xE2\x96\xA0", {ordinaryKey(254)}},
    {"emoji", "\xF0\x9F\x98\x80", {}},
    {"CJK", "\xE4\xB8\xAD", {}},
    {"euro sign", "\xE2\x82\xAC", {}},
    // Pictures of control codes would act as the control key.
    {"smiley", "\xE2\x98\xBA", {}},
    {"left arrow", "\xE2\x86\x90", {}},
    {"house", "\xE2\x8C\x82", {}},
    {"C1 control that starts nothing", "\xC2\x85", {}},
    {"invalid byte", "\xFF", {}},
    {"stray continuation", "\x80\xBF", {}},
    {"overlong slash", "\xC0\xAF", {}},
    {"overlong three bytes", "\xE0\x80\xAF", {}},
    {"surrogate", "\xED\xA0\x80", {}},
    {"past U+10FFFF", "\xF4\x90\x80\x80", {}},
    {"broken off by a letter",
     "\xC3"
     "a",
     {typed('a')}},
    {"broken off by ESC", "\xE2\x96\033[A", {extendedKey(scan::kUp)}},
};

TEST(KeyDecoderUtf8, CharactersBecomeTheirCp437CodeOrAreDropped) {
  for (const Utf8Case& test : kUtf8Cases) {
    Decoded expected = test.keys;
    expected.push_back(typed('x'));
    EXPECT_EQ(decodeAtOnce(test.bytes + "x"), expected) << test.what;
  }
}

bool isKnownScanCode(int scanCode) {
  static const std::set<int> kKnown = [] {
    std::set<int> known = {scan::kF11,    scan::kF12,    scan::kHome, scan::kUp,   scan::kPgUp,
                           scan::kLeft,   scan::kRight,  scan::kEnd,  scan::kDown, scan::kPgDn,
                           scan::kInsert, scan::kDelete, 3,           15};
    for (int code = scan::kF1; code <= scan::kF10; ++code) known.insert(code);
    for (int code = 84; code <= 113; ++code) known.insert(code);   // F1-F10 with Shift, Ctrl, Alt
    for (int code = 135; code <= 140; ++code) known.insert(code);  // F11, F12 with them
    // Ctrl and Alt with the cursor and editing keys.
    for (int code : {115, 116, 117, 118, 119, 132, 141, 145, 146, 147,
                     151, 152, 153, 155, 157, 159, 160, 161, 162, 163}) {
      known.insert(code);
    }
    // Alt with Backspace, Tab, Enter and the punctuation keys.
    for (int code : {14, 165, 28, 130, 131, 26, 27, 39, 40, 41, 43, 51, 52, 53}) known.insert(code);
    for (int code = 16; code <= 25; ++code) known.insert(code);    // Alt+Q..P
    for (int code = 30; code <= 38; ++code) known.insert(code);    // Alt+A..L
    for (int code = 44; code <= 50; ++code) known.insert(code);    // Alt+Z..M
    for (int code = 120; code <= 129; ++code) known.insert(code);  // Alt+1..0
    return known;
  }();
  return kKnown.count(scanCode) == 1;
}

::testing::AssertionResult isPcKeyCode(const console::InputEvent& input) {
  const KeyCode* code = std::get_if<KeyCode>(&input);
  if (code == nullptr) return ::testing::AssertionFailure() << "a mouse event";
  const KeyCode& key = *code;
  if (key.size() == 1 && key[0] != '\0' && key[0] != '\x7F') {
    return ::testing::AssertionSuccess();
  }
  if (key.size() == 2 && key[0] == '\0' && isKnownScanCode(console::lastCode(key))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "not a PC key code: size " << key.size() << ", codes "
                                       << console::firstCode(key) << " " << console::lastCode(key);
}

// The set the fuzz target checks keys against is the decoder's own; here it
// is held to the PC's codes as listed above, which come from the keyboard,
// not from the decoder's tables.
TEST(KeyDecoderScanCodes, TheCodesTheDecoderCanProduceAreThePcCodesAndNoOthers) {
  for (int code = -1; code <= 256; ++code) {
    EXPECT_EQ(console::decoderCanProduce(code), isKnownScanCode(code)) << code;
  }
}

TEST(KeyDecoderStress, RandomBytesGiveOnlyPcKeyCodesAndNothingIsHeldForEver) {
  // Bytes that make up sequences, so random input often comes close to one.
  const std::string kNearMisses =
      std::string("\033\033\033[[O;;1235~$^@APMa<?\xC3\xA9\xE2\x96\x91\x7F\r") +
      std::string(1, '\0');
  std::mt19937 random(20240611);
  KeyDecoder decoder;
  auto now = kStart;
  std::size_t keyCount = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string chunk;
    const auto length = random() % 12;
    for (std::uint32_t i = 0; i < length; ++i) {
      chunk += random() % 2 == 0 ? kNearMisses[random() % kNearMisses.size()]
                                 : static_cast<char>(random() % 256);
    }
    now += milliseconds(random() % 40);
    decoder.feed(chunk, now);
    for (const console::InputEvent& key : drain(decoder, now)) {
      ASSERT_TRUE(isPcKeyCode(key)) << "round " << round;
      ++keyCount;
    }
    if (const auto deadline = decoder.deadline()) {
      ASSERT_LE(*deadline, now + kTimeout) << "round " << round;
    }
  }
  for (const console::InputEvent& key : drain(decoder, now + kTimeout)) {
    EXPECT_TRUE(isPcKeyCode(key));
  }
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  EXPECT_GT(keyCount, 0u);
}

}  // namespace

namespace {

struct KittyCase {
  const char* what;
  const char* bytes;
  Decoded keys;
};

// Reports of the kitty keyboard protocol (its "disambiguate" level).
const KittyCase kKittyCases[] = {
    {"ESC", "\033[27u", {typed('\033')}},
    {"Ctrl+C", "\033[99;5u", {typed('\x03')}},
    {"Ctrl+Z", "\033[122;5u", {typed('\x1a')}},
    {"Ctrl+[", "\033[91;5u", {typed('\033')}},
    {"Ctrl+Space", "\033[32;5u", {extendedKey(3)}},
    {"Alt+A", "\033[97;3u", {extendedKey(30)}},
    {"Shift+A", "\033[97;2u", {typed('A')}},
    {"Ctrl+Enter", "\033[13;5u", {typed('\n')}},
    {"Alt+Enter", "\033[13;3u", {extendedKey(28)}},
    {"Shift+Tab", "\033[9;2u", {extendedKey(scan::kShiftTab)}},
    {"Alt+Backspace", "\033[127;3u", {extendedKey(14)}},
    {"Ctrl+C with Num Lock on", "\033[99;133u", {typed('\x03')}},
    {"Ctrl+Alt+A: Alt wins, as elsewhere", "\033[97;7u", {extendedKey(30)}},
    {"a keypad key: no code", "\033[57400;1u", {}},
    {"reply to the query", "\033[?1u", {}},
    {"F1 as the protocol sends it", "\033[1P", {extendedKey(scan::kF1)}},
    {"F3 as the protocol sends it", "\033[13~", {extendedKey(scan::kF3)}},
};

TEST(KeyDecoderKittyProtocol, KeysDecodeAndTheReplyIsNoticed) {
  for (const KittyCase& test : kKittyCases) {
    KeyDecoder decoder;
    decoder.feed(std::string(test.bytes) + "q", kStart);
    Decoded expected = test.keys;
    expected.push_back(typed('q'));
    EXPECT_EQ(drain(decoder, kStart), expected) << test.what;
    EXPECT_EQ(decoder.takeKeyboardProtocolReply(), std::string(test.bytes) == "\033[?1u")
        << test.what;
    EXPECT_FALSE(decoder.takeKeyboardProtocolReply()) << "told once";
  }
}

struct StringCase {
  const char* what;
  std::string bytes;
};

const StringCase kStrings[] = {
    {"OSC ended by BEL", "\033]11;rgb:0000/0000/0000\a"},
    {"OSC ended by ST", "\033]10;rgb:ffff/ffff/ffff\033\\"},
    {"DCS", "\033P1$r0;1m\033\\"},
    {"DCS, terminal version", "\033P>|TermName(1.2)\033\\"},
    {"APC", "\033_Gi=1;OK\033\\"},
    {"PM", "\033^private message\033\\"},
    {"cancelled by CAN", "\033]0;title\x18"},
    {"C1 OSC in UTF-8",
     "\xC2\x9D"
     "0;title\a"},
    {"C1 DCS in UTF-8 ended by C1 ST",
     "\xC2\x90"
     "1$r\xC2\x9C"},
    {"OSC holding ESC-free UTF-8 text", "\033]0;Ol\xC3\xA9\a"},
    {"a long OSC", "\033]52;c;" + std::string(5000, 'A') + "\a"},
};

TEST(KeyDecoderStrings, ControlStringsAreSwallowedWholeWhereverTheyAreSplit) {
  for (const StringCase& test : kStrings) {
    const std::string bytes = test.bytes + "q";
    EXPECT_EQ(decodeAtOnce(bytes), Decoded{typed('q')}) << test.what;
    for (std::size_t split = 1; split < bytes.size(); split += split < 20 ? 1 : 397) {
      KeyDecoder decoder;
      decoder.feed(bytes.substr(0, split), kStart);
      decoder.feed(bytes.substr(split), kStart + milliseconds(1));
      EXPECT_EQ(drain(decoder, kStart + milliseconds(1)), Decoded{typed('q')})
          << test.what << ", split at " << split;
    }
  }
}

TEST(KeyDecoderStrings, AStringCutShortEndsAtTheNextSequenceOrInSilence) {
  EXPECT_EQ(decodeAtOnce("\033]0;tit\033[A"), Decoded{extendedKey(scan::kUp)});
  KeyDecoder decoder;
  decoder.feed("\033]0;never ended", kStart);
  EXPECT_EQ(drain(decoder, kStart + kTimeout), Decoded{});
  decoder.feed("ok", kStart + kTimeout + milliseconds(500));
  EXPECT_EQ(drain(decoder, kStart + kTimeout + milliseconds(500)),
            (Decoded{typed('o'), typed('k')}))
      << "keys typed after the silence are keys";
}

TEST(KeyDecoderStrings, AltWithTheKeysThatOpenStringsIsStillAlt) {
  // Typed by a person: nothing follows at once.
  EXPECT_EQ(decodeSettled("\033]"), Decoded{extendedKey(27)});
  EXPECT_EQ(decodeSettled("\033P"), Decoded{extendedKey(25)});
  EXPECT_EQ(decodeSettled("\033_"), Decoded{});
  EXPECT_EQ(decodeAtOnce("\033]x"), (Decoded{extendedKey(27), typed('x')}));
  EXPECT_EQ(decodeAtOnce("\033Pq"), (Decoded{extendedKey(25), typed('q')}));
}

TEST(KeyDecoderEightBit, C1ControlsActAsTheirEscapeForms) {
  EXPECT_EQ(decodeAtOnce("\xC2\x9B"
                         "A"),
            Decoded{extendedKey(scan::kUp)})
      << "CSI in UTF-8";
  EXPECT_EQ(decodeAtOnce("\xC2\x8F"
                         "P"),
            Decoded{extendedKey(scan::kF1)})
      << "SS3 in UTF-8";
  EXPECT_EQ(decodeAtOnce("\x9B"
                         "A"),
            Decoded{typed('A')})
      << "in UTF-8 a raw 0x9B is no character and no control";

  std::array<std::uint8_t, 128> latin1{};
  latin1[0xE9 - 0x80] = 130;  // é
  latin1[0xFC - 0x80] = 129;  // ü
  KeyDecoder decoder;
  decoder.setSingleByteInput(latin1);
  decoder.feed(
      "Jos\xE9 M\xFCller\x9B"
      "A\x9D"
      "0;t\x9C\x8FP\xA4q",
      kStart);
  EXPECT_EQ(drain(decoder, kStart),
            (Decoded{typed('J'), typed('o'), typed('s'), ordinaryKey(130), typed(' '), typed('M'),
                     ordinaryKey(129), typed('l'), typed('l'), typed('e'), typed('r'),
                     extendedKey(scan::kUp), extendedKey(scan::kF1), typed('q')}))
      << "characters of the set, 8-bit CSI, OSC and SS3; a byte CP437 lacks is dropped";
}

TEST(KeyDecoderEscapeDelay, TheWaitForALoneEscIsWhatItIsSetTo) {
  KeyDecoder decoder;
  decoder.setEscapeTimeout(milliseconds(300));
  decoder.feed("\033", kStart);
  EXPECT_EQ(drain(decoder, kStart + milliseconds(299)), Decoded{});
  EXPECT_EQ(decoder.deadline(), kStart + milliseconds(300));
  EXPECT_EQ(drain(decoder, kStart + milliseconds(300)), Decoded{typed('\033')});
  // Within that wait a split sequence still decodes.
  decoder.feed("\033[", kStart + milliseconds(1000));
  decoder.feed("B", kStart + milliseconds(1250));
  EXPECT_EQ(drain(decoder, kStart + milliseconds(1250)), Decoded{extendedKey(scan::kDown)});
}

}  // namespace

namespace {

using console::MouseEvent;

struct MouseCase {
  const char* what;
  const char* bytes;
  Decoded keys;
};

const MouseCase kMouseCases[] = {
    {"left press", "\033[<0;10;3M", {MouseEvent{MouseEvent::Kind::kPress, 3, 10}}},
    {"left release", "\033[<0;10;3m", {MouseEvent{MouseEvent::Kind::kRelease, 3, 10}}},
    {"press with Shift", "\033[<4;80;25M", {MouseEvent{MouseEvent::Kind::kPress, 25, 80}}},
    {"wheel up", "\033[<64;5;7M", {MouseEvent{MouseEvent::Kind::kWheelUp, 7, 5}}},
    {"wheel down", "\033[<65;5;7M", {MouseEvent{MouseEvent::Kind::kWheelDown, 7, 5}}},
    {"C1 CSI in UTF-8", "\xC2\x9B<0;2;2M", {MouseEvent{MouseEvent::Kind::kPress, 2, 2}}},
    {"wheel release", "\033[<64;5;7m", {}},
    {"motion", "\033[<32;5;7M", {}},
    {"motion with a button", "\033[<35;5;7M", {}},
    {"middle button", "\033[<1;5;7M", {}},
    {"two numbers", "\033[<0;10M", {}},
    {"an empty number", "\033[<0;;3M", {}},
    {"four numbers", "\033[<0;1;2;3M", {}},
    {"a huge number", "\033[<0;1234567;3M", {}},
    {"column 0", "\033[<0;0;3M", {}},
    {"legacy form", "\033[M #!", {}},
    {"urxvt form", "\033[32;10;3M", {}},
};

TEST(KeyDecoderMouse, ReportsBecomeMouseEventsOrNothingAndNeverType) {
  for (const MouseCase& test : kMouseCases) {
    Decoded expected = test.keys;
    expected.push_back(typed('q'));
    const std::string bytes = std::string(test.bytes) + "q";
    EXPECT_EQ(decodeAtOnce(bytes), expected) << test.what;
    // Split anywhere within the wait, the same.
    for (std::size_t split = 1; split < bytes.size(); ++split) {
      KeyDecoder decoder;
      decoder.feed(bytes.substr(0, split), kStart);
      decoder.feed(bytes.substr(split), kStart + milliseconds(5));
      EXPECT_EQ(drain(decoder, kStart + milliseconds(5)), expected) << test.what << " at " << split;
    }
  }
}

}  // namespace
