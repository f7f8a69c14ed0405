// SPDX-License-Identifier: MIT
// The programs' command line: which arguments are understood, the one-line
// complaint about the first that is not, and how an argument is shown back
// on the terminal.
#include "console/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace console {
namespace {

TEST(CommandLine, ReadsTheOptionsAndComplainsOfTheFirstArgumentNotUnderstood) {
  struct Case {
    std::vector<std::string_view> arguments;
    bool help;
    bool version;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{}, false, false, ""},
      {{"--help"}, true, false, ""},
      {{"-h"}, true, false, ""},
      {{"--version"}, false, true, ""},
      {{"--version", "--help"}, true, true, ""},
      {{"--help", "--help"}, true, false, ""},
      {{"--bogus"}, false, false, "unknown option '--bogus'"},
      {{"-x"}, false, false, "unknown option '-x'"},
      // Near misses are not guessed at.
      {{"--hel"}, false, false, "unknown option '--hel'"},
      {{"--help=yes"}, false, false, "unknown option '--help=yes'"},
      {{"-help"}, false, false, "unknown option '-help'"},
      {{"-V"}, false, false, "unknown option '-V'"},
      // "--" ends the options: after it every argument is a word, and the
      // programs take none.
      {{"--"}, false, false, ""},
      {{"--help", "--"}, true, false, ""},
      {{"--", "--help"}, false, false, "unexpected argument '--help'"},
      {{"--", "-h"}, false, false, "unexpected argument '-h'"},
      {{"--", "--"}, false, false, "unexpected argument '--'"},
      {{"-h", "--", "x"}, true, false, "unexpected argument 'x'"},
      {{"---"}, false, false, "unknown option '---'"},
      // The programs take no file names or words.
      {{"order.txt"}, false, false, "unexpected argument 'order.txt'"},
      {{"-"}, false, false, "unexpected argument '-'"},
      {{""}, false, false, "unexpected argument ''"},
      // The first complaint is kept; options around it are still read.
      {{"--help", "--one", "--two"}, true, false, "unknown option '--one'"},
      {{"two", "--one", "--version"}, false, true, "unexpected argument 'two'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (std::string_view argument : c.arguments) shown += "[" + std::string(argument) + "]";
    SCOPED_TRACE(shown);
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.options.help, c.help);
    EXPECT_EQ(line.options.version, c.version);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, ArgumentsShowOnlyAsPrintableText) {
  struct Case {
    std::string_view argument;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"--colour", "--colour"},
      {"--\u00e9t\u00e9 \u263a", "--\u00e9t\u00e9 \u263a"},  // UTF-8 letters and symbols pass
      {"\x1b[2J", "\\x1b[2J"},                               // an escape sequence cannot act
      {"a\tb\r\n\x07\x7f", "a\\x09b\\x0d\\x0a\\x07\\x7f"},
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},  // C1 CSI in UTF-8
      {"\x9b"
       "31m",
       "\\x9b31m"},                         // C1 CSI as a lone byte
      {"\xff\xfe", "\\xff\\xfe"},           // not UTF-8
      {"\xc3", "\\xc3"},                    // a sequence cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"a\\x1b", "a\\x5cx1b"},              // a backslash cannot pass for an escape
      {std::string_view("a\0b", 3), "a\\x00b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(printableArgument(c.argument), c.shown);
  }
}

TEST(CommandLine, LongArgumentsAreCutShortByCharacters) {
  EXPECT_EQ(printableArgument(std::string(40, 'x')), std::string(40, 'x'));
  EXPECT_EQ(printableArgument(std::string(41, 'x')), std::string(40, 'x') + "...");
  // Counted in characters, so a letter of two bytes is never split.
  std::string accents;
  for (int i = 0; i < 41; ++i) accents += "\u00e9";
  EXPECT_EQ(printableArgument(accents), accents.substr(0, 80) + "...");
  EXPECT_EQ(printableArgument(std::string(41, '\x1b')), [] {
    std::string escaped;
    for (int i = 0; i < 40; ++i) escaped += "\\x1b";
    return escaped + "...";
  }());
}

const ProgramAbout kAbout{
    "demo", "Summary line.\n", "  keys here\n",
    [](const DataPlace& data) { return "  files in " + data.installed + "\n"; }, "demo.dat"};

TEST(CommandLine, UsageListsEveryOption) {
  const std::string usage = usageText("demo");
  EXPECT_EQ(usage.substr(0, usage.find('\n')), "Usage: demo [OPTION]");
  EXPECT_NE(usage.find("\n  -h, --help      show this help and exit\n"), std::string::npos);
  EXPECT_NE(usage.find("\n      --version   show the version and exit\n"), std::string::npos);
  EXPECT_NE(usage.find("\n      --no-mouse  leave the mouse to the terminal"), std::string::npos);
  EXPECT_NE(usage.find("\n      --          end the options"), std::string::npos);
  EXPECT_TRUE(parseCommandLine({"--no-mouse"}).options.noMouse);
  // Every option in the usage is one the parser takes.
  std::size_t at = 0;
  while ((at = usage.find("--", at)) != std::string::npos) {
    const std::size_t end = usage.find(' ', at);
    const std::string option = usage.substr(at, end - at);
    EXPECT_EQ(parseCommandLine({option}).error, "") << option;
    at = end;
  }
}

TEST(CommandLine, HelpHasUsageOptionsKeysAndFiles) {
  const std::string help = helpText(kAbout, DataPlace{"/opt/demo/share/demo", ""});
  const std::vector<std::string> inOrder = {
      "Usage: demo [OPTION]\nSummary line.\n",
      "\nOptions:\n" + usageText("demo").substr(usageText("demo").find('\n') + 1),
      "\nKeys:\n  keys here\n",
      "\nFiles:\n  files in /opt/demo/share/demo\n",
      "\nThe manual: man demo\n",
  };
  std::size_t at = 0;
  for (const std::string& part : inOrder) {
    const std::size_t found = help.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << "\nin:\n" << help;
    at = found + part.size();
  }
  EXPECT_EQ(at, help.size());
}

TEST(CommandLine, VersionIsTheNameAndOneVersion) {
  const std::string version = versionText("demo");
  ASSERT_EQ(version.substr(0, 5), "demo ");
  ASSERT_EQ(version.back(), '\n');
  const std::string number = version.substr(5, version.size() - 6);
  // MAJOR.MINOR.PATCH, digits only.
  int dots = 0;
  for (char c : number) {
    if (c == '.') {
      ++dots;
    } else {
      EXPECT_TRUE(c >= '0' && c <= '9') << number;
    }
  }
  EXPECT_EQ(dots, 2) << number;
}

}  // namespace
}  // namespace console
