// SPDX-License-Identifier: MIT
// The real binaries' command line, run without a terminal as a script
// would run them: --help and --version answer on standard output and leave
// the terminal alone; anything else is a usage error on standard error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plain_run.h"
#include "scratch_folder.h"

namespace e2e {
namespace {

struct Program {
  std::string name;
  std::string binary;
  std::string someKey;  // a key its help must name
};

const std::vector<Program> kPrograms = {
    {"fablewick", FABLEWICK_BINARY, "PgDn"},
    {"tallybook", TALLYBOOK_BINARY, "F2"},
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class CommandLine : public ::testing::TestWithParam<Program> {};

bool endedWith(const PlainRun& run, int code) {
  return run.status && run.status->exited && run.status->code == code;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Plain lines of text: no control byte but the line feed (so no escape
// sequence either), and no DEL.
::testing::AssertionResult plainLines(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
      return ::testing::AssertionFailure() << "control byte " << unsigned{byte} << " at " << at;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_P(CommandLine, HelpAnswersOnStandardOutput) {
  const Program& program = GetParam();
  ScratchFolder folder;
  const std::vector<std::vector<std::string>> asked = {{"--help"}, {"-h"}, {"-h", "--"}};
  for (const std::vector<std::string>& arguments : asked) {
    SCOPED_TRACE(arguments.front() + " (" + std::to_string(arguments.size()) + ")");
    const PlainRun run = runPlain(program.binary, arguments, folder.work().string());
    EXPECT_TRUE(endedWith(run, 0)) << describe(run.status);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(firstLine(run.out), "Usage: " + program.name + " [OPTION]");
    for (const std::string part :
         {"\nOptions:\n", "\nKeys:\n", "\nFiles:\n", "--version", "lpt1.txt", "ESC"}) {
      EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
    EXPECT_NE(run.out.find(program.someKey), std::string::npos);
    EXPECT_TRUE(plainLines(run.out));
  }
  // Nothing written in the current folder.
  EXPECT_TRUE(folder.workFiles().empty());
}

TEST_P(CommandLine, VersionIsTheProjectVersion) {
  const Program& program = GetParam();
  ScratchFolder folder;
  const PlainRun run = runPlain(program.binary, {"--version"}, folder.work().string());
  EXPECT_TRUE(endedWith(run, 0)) << describe(run.status);
  EXPECT_EQ(run.out, program.name + " " + PROJECT_VERSION_TEXT + "\n");
  EXPECT_EQ(run.err, "");
}

TEST_P(CommandLine, AnythingElseIsAUsageError) {
  const Program& program = GetParam();
  ScratchFolder folder;
  struct Case {
    std::vector<std::string> arguments;
    std::string complaint;
  };
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
      {{"order.txt"}, "unexpected argument 'order.txt'"},
      {{"--", "--help"}, "unexpected argument '--help'"},
      {{"--\x1b[2J\x1b]0;title\x07"}, "unknown option '--\\x1b[2J\\x1b]0;title\\x07'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.complaint);
    const PlainRun run = runPlain(program.binary, c.arguments, folder.work().string());
    EXPECT_TRUE(endedWith(run, 2)) << describe(run.status);
    EXPECT_EQ(run.out, "");
    // One line of complaint, then the usage.
    EXPECT_EQ(firstLine(run.err), program.name + ": " + c.complaint);
    const std::string usage = run.err.substr(run.err.find('\n') + 1);
    EXPECT_EQ(firstLine(usage), "Usage: " + program.name + " [OPTION]");
    EXPECT_NE(usage.find("--help"), std::string::npos);
    EXPECT_TRUE(plainLines(run.err));
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLine, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace e2e
