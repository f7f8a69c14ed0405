// SPDX-License-Identifier: MIT
// The test harness itself: a harness that misreads colours or misses a
// stray byte would let the programs' faults through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_flood.h"
#include "output_checks.h"
#include "virtual_screen.h"

namespace e2e {
namespace {

struct ColourRow {
  int pc;
  std::string foreground;  // SGR parameters as a terminal receives them
  std::string background;  // "" where the PC has no such background
  std::string trueForeground;
};

// Every PC palette entry: its 16-colour SGR forms and its exact VGA colour.
const std::vector<ColourRow> kColours = {
    {0, "30", "40", "38;2;0;0;0"},        {1, "34", "44", "38;2;0;0;170"},
    {2, "32", "42", "38;2;0;170;0"},      {3, "36", "46", "38;2;0;170;170"},
    {4, "31", "41", "38;2;170;0;0"},      {5, "35", "45", "38;2;170;0;170"},
    {6, "33", "43", "38;2;170;85;0"},     {7, "37", "47", "38;2;170;170;170"},
    {8, "90", "100", "38;2;85;85;85"},    {9, "94", "104", "38;2;85;85;255"},
    {10, "92", "102", "38;2;85;255;85"},  {11, "96", "106", "38;2;85;255;255"},
    {12, "91", "101", "38;2;255;85;85"},  {13, "95", "105", "38;2;255;85;255"},
    {14, "93", "103", "38;2;255;255;85"}, {15, "97", "107", "38;2;255;255;255"},
};

TEST(Harness, EveryPaletteColourReadsBackAsItsPcNumber) {
  for (const ColourRow& row : kColours) {
    SCOPED_TRACE("PC colour " + std::to_string(row.pc));
    VirtualScreen screen(80, 25);
    screen.feed("\x1b[" + row.foreground + ";" + row.background + "mA");
    screen.feed("\x1b[0m\x1b[" + row.trueForeground + "mB");
    EXPECT_EQ(screen.cell(1, 1).foreground, row.pc);
    EXPECT_EQ(screen.cell(1, 1).background, row.pc);
    EXPECT_EQ(screen.cell(1, 2).foreground, row.pc);
    EXPECT_EQ(screen.cell(1, 2).background, kDefaultColour);
  }
}

TEST(Harness, GlyphsModesAndBellsAreRead) {
  VirtualScreen screen(80, 25);
  screen.feed("\x1b[?1049h\x1b[?25l\x1b[3;5H\xe2\x95\x94\xe2\x98\xba\a");
  EXPECT_EQ(screen.cell(3, 5).glyph, U'\u2554');
  EXPECT_EQ(screen.cell(3, 6).glyph, U'\u263A');
  EXPECT_EQ(screen.text(3, 5, 2), "\u2554\u263A");
  EXPECT_TRUE(screen.alternateScreen());
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_EQ(screen.bells(), 1);
  screen.feed("\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l");
  EXPECT_FALSE(screen.alternateScreen());
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.cell(3, 5).glyph, U' ');
}

struct StrayCase {
  std::string bytes;
  bool bellAllowed;
  bool stray;
};

const std::vector<StrayCase> kStrayCases = {
    {"\x1b[1;2H\x1b[34;41mtext \xe2\x95\x94 caf\xc3\xa9", false, false},
    {"\x1b[?1049h\x1b[?25l\x1b(B\x1b"
     "7\x1b]0;title\a",
     false, false},
    {"line\r", false, true},
    {"line\n", false, true},
    {"\a", false, true},
    {"\a", true, false},
    {"\x7f", false, true},
    {"\xc2\x85", false, true},  // C1 NEL in UTF-8
    {"\x9b"
     "2J",
     false, true},  // a raw C1 CSI byte
    {"\xff", false, true},
    {"\xe2\x95", false, true},      // cut off
    {"\x1b[12\x01m", false, true},  // a control byte inside a sequence
};

TEST(Harness, StrayControlBytesAreFound) {
  for (const StrayCase& c : kStrayCases) {
    EXPECT_EQ(strayControl(c.bytes, c.bellAllowed).empty(), !c.stray) << "bytes: " << c.bytes;
  }
}

struct RestoreCase {
  std::string bytes;
  bool restored;
};

const std::vector<RestoreCase> kRestoreCases = {
    {"\x1b[?1049h\x1b[?25lscreen\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l", true},
    {"\x1b[?1049h\x1b[?25lscreen\x1b[0m\x1b[?25h\x1b[?1049l\nDisk full\n", true},
    {"\x1b[?1049h\x1b[?25lscreen", false},
    {"\x1b[?1049h\x1b[?25l\x1b[?1049l", false},                  // cursor still hidden
    {"\x1b[?25h\x1b[?1049l\x1b[?1049h\x1b[?25lredrawn", false},  // left, then back
    {"\x1b[?1049h\x1b[?25h\x1b[?1049l\x1b[2J", false},           // drawn on afterwards
};

TEST(Harness, RestoreSequencesAreRecognised) {
  for (const RestoreCase& c : kRestoreCases) {
    EXPECT_EQ(endsRestored(std::string_view(c.bytes)), c.restored) << "bytes: " << c.bytes;
  }
}

TEST(Harness, FloodsAreRepeatableAndCarryNoSignalKeysNorEscKey) {
  const std::vector<std::string> first = keyFlood(7, 2000, 128);
  EXPECT_EQ(first, keyFlood(7, 2000, 128));
  EXPECT_NE(first, keyFlood(8, 2000, 128));
  for (const std::string& chunk : first) {
    ASSERT_FALSE(chunk.empty());
    EXPECT_LE(chunk.size(), 256u);
    EXPECT_NE(chunk.back(), '\x1b');
    EXPECT_EQ(chunk.find_first_of(std::string("\x03\x1a\x1c", 3)), std::string::npos);
    EXPECT_EQ(chunk.find("\x1b\x1b"), std::string::npos);
  }
}

}  // namespace
}  // namespace e2e
