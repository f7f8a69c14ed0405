// SPDX-License-Identifier: MIT
#include "terminal/terminal_abilities.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace console {
namespace {

// A compiled terminfo entry as tic writes it: `colours` as number 13
// (-1: absent) and, with `cursorAddressing`, a "cup" string (string 10).
std::string terminfoEntry(int colours, bool cursorAddressing, bool wideNumbers) {
  std::string bytes;
  auto putShort = [&bytes](int value) {
    const auto bits = static_cast<std::uint16_t>(value);
    bytes += static_cast<char>(bits & 0xFF);
    bytes += static_cast<char>(bits >> 8);
  };
  const std::string names = "test|a terminal for tests";
  const int numberCount = 15;
  const int stringCount = 12;
  const std::string table = std::string("\x1b[%i%p1%d;%p2%dH") + '\0';
  putShort(wideNumbers ? 01036 : 0432);
  putShort(static_cast<int>(names.size()) + 1);
  putShort(3);  // booleans: names + 1 + 3 is odd, so one byte of padding follows
  putShort(numberCount);
  putShort(stringCount);
  putShort(static_cast<int>(table.size()));
  bytes += names + '\0';
  bytes += std::string(3, '\1');
  if (bytes.size() % 2 != 0) bytes += '\0';
  for (int number = 0; number < numberCount; ++number) {
    const int value = number == 13 ? colours : -1;
    putShort(value & 0xFFFF);
    if (wideNumbers) putShort((value >> 16) & 0xFFFF);
  }
  for (int string = 0; string < stringCount; ++string) {
    putShort(string == 10 && cursorAddressing ? 0 : -1);
  }
  return bytes + table;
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
