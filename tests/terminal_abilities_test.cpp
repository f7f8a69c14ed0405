// SPDX-License-Identifier: MIT
#include "terminal/terminal_abilities.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace console {
namespace {

void putShort(std::string& bytes, int value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes += static_cast<char>(bits & 0xFF);
  bytes += static_cast<char>(bits >> 8);
}

// The extended capabilities "tic -x" appends to an entry: booleans set and
// numbers, by name, with one string capability whose value comes ahead of
// the names in the table.
struct Extended {
  std::vector<std::string> booleans;
  std::vector<std::pair<std::string, int>> numbers;
};

std::string extendedSection(const Extended& extended, bool wideNumbers) {
  const std::string value = std::string("\x1b[2 q") + '\0';
  std::vector<std::string> names = extended.booleans;
  for (const auto& number : extended.numbers) names.push_back(number.first);
  names.emplace_back("Se");
  std::string table = value;
  std::vector<int> nameOffsets;
  for (const std::string& name : names) {
    nameOffsets.push_back(static_cast<int>(table.size() - value.size()));
    table += name + '\0';
  }
  std::string bytes;
  putShort(bytes, static_cast<int>(extended.booleans.size()));
  putShort(bytes, static_cast<int>(extended.numbers.size()));
  putShort(bytes, 1);
  putShort(bytes, static_cast<int>(names.size()) + 1);
  putShort(bytes, static_cast<int>(table.size()));
  bytes += std::string(extended.booleans.size(), '\1');
  if (bytes.size() % 2 != 0) bytes += '\0';
  for (const auto& number : extended.numbers) {
    putShort(bytes, number.second & 0xFFFF);
    if (wideNumbers) putShort(bytes, (number.second >> 16) & 0xFFFF);
  }
  putShort(bytes, 0);  // the string's value
  for (int offset : nameOffsets) putShort(bytes, offset);
  return bytes + table;
}

// A compiled terminfo entry as tic writes it: `colours` as number 13
// (-1: absent), with `cursorAddressing` a "cup" string (string 10), with
// `bce` that boolean (29 booleans in all), and any extended capabilities.
std::string terminfoEntry(int colours, bool cursorAddressing, bool wideNumbers, bool bce = false,
                          const std::optional<Extended>& extended = std::nullopt) {
  std::string bytes;
  const std::string names = "test|a terminal for tests";
  const int numberCount = 15;
  const int stringCount = 12;
  const std::string table = std::string("\x1b[%i%p1%d;%p2%dH") + '\0';
  const int booleanCount = bce ? 29 : 3;
  putShort(bytes, wideNumbers ? 01036 : 0432);
  putShort(bytes, static_cast<int>(names.size()) + 1);
  putShort(bytes, booleanCount);  // names + 1 + 3 is odd, so one byte of padding follows
  putShort(bytes, numberCount);
  putShort(bytes, stringCount);
  putShort(bytes, static_cast<int>(table.size()));
  bytes += names + '\0';
  bytes += bce ? std::string(28, '\0') + '\1' : std::string(3, '\1');
  if (bytes.size() % 2 != 0) bytes += '\0';
  for (int number = 0; number < numberCount; ++number) {
    const int value = number == 13 ? colours : -1;
    putShort(bytes, value & 0xFFFF);
    if (wideNumbers) putShort(bytes, (value >> 16) & 0xFFFF);
  }
  for (int string = 0; string < stringCount; ++string) {
    putShort(bytes, string == 10 && cursorAddressing ? 0 : -1);
  }
  bytes += table;
  if (!extended) return bytes;
  if (bytes.size() % 2 != 0) bytes += '\0';
  return bytes + extendedSection(*extended, wideNumbers);
}

TEST(TerminalAbilities, ReadsBackgroundEraseAndDirectColour) {
  struct Case {
    const char* what;
    bool bce;
    std::optional<Extended> extended;
    bool wide;
    bool expectedBce;
    bool expectedDirect;
  };
  const Case cases[] = {
      {"neither", false, std::nullopt, false, false, false},
      {"bce", true, std::nullopt, false, true, false},
      {"RGB as a boolean", false, Extended{{"AX", "RGB"}, {}}, false, false, true},
      {"Tc", true, Extended{{"Tc"}, {{"U8", 1}}}, true, true, true},
      {"RGB as a number", false, Extended{{"AX"}, {{"U8", 1}, {"RGB", 8}}}, false, false, true},
      {"other names only", false, Extended{{"AX", "XT"}, {{"U8", 1}}}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TerminalAbilities> read =
        parseTerminfo(terminfoEntry(256, true, c.wide, c.bce, c.extended));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->colours, 256);
    EXPECT_EQ(read->backgroundColourErase, c.expectedBce);
    EXPECT_EQ(read->directColour, c.expectedDirect);
  }
  // An extended section cut short is read as absent, not past its end.
  const std::string whole = terminfoEntry(256, true, false, false, Extended{{"RGB"}, {}});
  for (std::size_t cut = whole.size() - 1; cut > whole.size() - 30; --cut) {
    const std::optional<TerminalAbilities> read = parseTerminfo(whole.substr(0, cut));
    ASSERT_TRUE(read.has_value()) << cut;
    EXPECT_FALSE(read->directColour) << cut;
  }
}

TEST(TerminalAbilities, ReadsColoursAndCursorAddressingFromEitherNumberFormat) {
  struct Case {
    int colours;
    bool cup;
    bool wide;
    int expectedColours;
  };
  const Case cases[] = {
      {8, true, false, 8},   {256, true, false, 256},          {-1, true, false, 0},
      {-1, false, false, 0}, {16777216, true, true, 16777216}, {-1, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.colours) + (c.wide ? " wide" : ""));
    const std::optional<TerminalAbilities> read =
        parseTerminfo(terminfoEntry(c.colours, c.cup, c.wide));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->colours, c.expectedColours);
    EXPECT_EQ(read->cursorAddressing, c.cup);
  }
}

TEST(TerminalAbilities, BytesThatAreNoEntryAreRefused) {
  const std::string good = terminfoEntry(8, true, false);
  for (const std::string& bad : {std::string(), std::string("\x1a\x01"), good.substr(0, 40),
                                 std::string("#!/bin/sh\necho not terminfo\n")}) {
    EXPECT_FALSE(parseTerminfo(bad).has_value()) << bad.size();
  }
}

class TerminfoFolder : public ::testing::Test {
 protected:
  TerminfoFolder() {
    char name[] = "/tmp/terminfo-test-XXXXXX";
    folder_ = ::mkdtemp(name);
  }
  ~TerminfoFolder() override { std::filesystem::remove_all(folder_); }
  void add(const std::string& sub, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(folder_ + "/" + sub);
    std::ofstream(folder_ + "/" + sub + "/" + name, std::ios::binary) << bytes;
  }
  std::string folder_;
};

TEST_F(TerminfoFolder, FindsEntriesByLetterOrHexFolderAndFallsBackOnTheName) {
  add("p", "plain-vt", terminfoEntry(-1, true, false));
  add("74", "teletype", terminfoEntry(-1, false, false));  // 't' as macOS files it
  add("c", "colourful", terminfoEntry(256, true, false));
  const std::vector<std::string> folders = {"/nonexistent", folder_};
  struct Case {
    const char* term;
    bool cursorAddressing;
    int colours;
  };
  const Case cases[] = {
      {"plain-vt", true, 0},
      {"teletype", false, 0},
      {"colourful", true, 256},
      {"dumb-but-absent", true, 8},  // an unknown new terminal: taken as modern
      {"dumb", false, 0},
      {"unknown", false, 0},
      {"vt220", true, 0},
      {"", false, 0},
      {"../c/colourful", true, 8},  // never a path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const TerminalAbilities abilities = describeTerminal(c.term, folders);
    EXPECT_EQ(abilities.cursorAddressing, c.cursorAddressing);
    EXPECT_EQ(abilities.colours, c.colours);
  }
}

// A pipe or a device in place of an entry is passed over at once, as a
// folder is, rather than waited on at the start.
TEST_F(TerminfoFolder, APipeOrADeviceForAnEntryIsPassedOver) {
  std::filesystem::create_directories(folder_ + "/p");
  ASSERT_EQ(::mkfifo((folder_ + "/p/piped").c_str(), 0644), 0);
  std::filesystem::create_directories(folder_ + "/d");
  std::filesystem::create_symlink("/dev/zero", folder_ + "/d/device");
  std::filesystem::create_directories(folder_ + "/f/folder");
  for (const char* term : {"piped", "device", "folder"}) {
    SCOPED_TRACE(term);
    const TerminalAbilities abilities = describeTerminal(term, {folder_});
    EXPECT_TRUE(abilities.cursorAddressing);  // as for an entry not found
    EXPECT_EQ(abilities.colours, 8);
  }
}

TEST(TerminalAbilities, SaysWhyATerminalCannotBeUsedInPrintableWords) {
  EXPECT_EQ(whyTerminalIsUnusable("xterm", {true, 8}), "");
  EXPECT_EQ(whyTerminalIsUnusable("vt100", {true, 0}), "") << "no colours is no obstacle";
  const std::string unset = whyTerminalIsUnusable(nullptr, {false, 0});
  EXPECT_NE(unset.find("TERM is not set"), std::string::npos);
  const std::string dumb = whyTerminalIsUnusable("du\x1b]mb", {false, 0});
  EXPECT_NE(dumb.find("(\"du?]mb\") cannot place the cursor"), std::string::npos) << dumb;
  EXPECT_EQ(dumb.find('\x1b'), std::string::npos);
  EXPECT_NE(dumb.find("set TERM"), std::string::npos);
}

}  // namespace
}  // namespace console
