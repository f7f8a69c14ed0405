// SPDX-License-Identifier: MIT
// The printer's bytes: CR LF line ends, the 80-column rule, form feeds and
// jobs; output files by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted_backend.h"

namespace console {
namespace {

TEST(Printer, LineEndsAreCarriageReturnLineFeedAndAFormFeedEndsTheJob) {
  ScriptedBackend backend;
  Console console(backend);
  console.printer().printLine("Hello");
  console.printer().printLine();
  console.printer().formFeed();
  ASSERT_EQ(backend.printJobs().size(), 1u);
  EXPECT_EQ(backend.printJobs()[0], "Hello\r\n\r\n\f");
}

TEST(Printer, EightyCharacterLineIsFollowedByAnEmptyLineOnPaper) {
  struct Case {
    int length;
    std::string expectedTail;
  };
  const Case cases[] = {{80, "\r\n\r\n\f"}, {79, "\r\n\f"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ScriptedBackend backend;
    Console console(backend);
    console.printer().printLine(std::string(static_cast<std::size_t>(c.length), 's'));
    console.printer().formFeed();
    EXPECT_EQ(backend.printJobs().at(0),
              std::string(static_cast<std::size_t>(c.length), 's') + c.expectedTail);
  }
}

TEST(Printer, TextLeavesInUtf8WithControlBytesAsTheyAreAndColumnsCountedInCharacters) {
  ScriptedBackend backend;
  Console console(backend);
  // "José Müller", a box corner, then 76 more accented letters: the line is
  // 80 characters wide, whatever its length in bytes.
  const std::string line = "Jos\x82 M\x81ller\xC9" + std::string(68, '\x82');
  console.printer().printLine(line);
  console.printer().print("\x01\a");
  console.printer().formFeed();
  const std::string expected = "Jos\xC3\xA9 M\xC3\xBCller\xE2\x95\x94" + [] {
    std::string accents;
    for (int i = 0; i < 68; ++i) accents += "\xC3\xA9";
    return accents;
  }() + "\r\n\r\n\x01\a\f";
  ASSERT_EQ(backend.printJobs().size(), 1u);
  EXPECT_EQ(backend.printJobs()[0], expected) << "80 characters: the line ends once, as for ASCII";

  auto file = console.openOutput("order.txt");
  file.printLine("Jos\x82 M\x81ller");
  file.close();
  EXPECT_EQ(backend.files()["order.txt"], "Jos\xC3\xA9 M\xC3\xBCller\r\n");
}

TEST(Printer, KeepsItsOwnColumnCountForTheTabRule) {
  ScriptedBackend backend;
  Console console(backend);
  console.locate(3, 50);  // the screen's column must not matter
  console.printer().tab(27);
  console.printer().printLine("Title");
  console.printer().print("abcdefghij");
  console.printer().tab(5);  // behind the column: a line end first
  console.printer().print("x");
  console.printer().formFeed();
  EXPECT_EQ(backend.printJobs().at(0), std::string(26, ' ') + "Title\r\nabcdefghij\r\n    x\f");
  EXPECT_EQ(console.screen().cursorColumn(), 50);
}

TEST(Printer, FormFeedLeavesTheColumnCountAndControlCodesTakeNoColumn) {
  ScriptedBackend backend;
  Console console(backend);
  console.printer().print("abc");
  console.printer().formFeed();
  EXPECT_EQ(console.printer().column(), 4);
  console.printer().printLine();
  console.printer().print(std::string(1, '\x07') + std::string(80, 'z'));
  console.printer().formFeed();
  EXPECT_EQ(backend.printJobs().at(1), "\r\n\x07" + std::string(80, 'z') + "\r\n\f");
}

TEST(Printer, AFailedJobIsReportedAndTheNextOneStartsClean) {
  ScriptedBackend backend;
  Console console(backend);
  backend.failPrinting(std::string(message::kDeviceFault));
  console.printer().printLine("lost");
  EXPECT_THROW(console.printer().formFeed(), Failure);
  backend.failPrinting(std::nullopt);
  console.printer().printLine("kept");
  console.printer().formFeed();
  ASSERT_EQ(backend.printJobs().size(), 1u);
  EXPECT_EQ(backend.printJobs()[0], "kept\r\n\f");
}

// A printout's title comes from the program's text (code page 437): the
// upper half becomes UTF-8, control codes are left out, blanks around it
// dropped. It names the jobs on the printer and on "LPT1:" as a file, and
// the bytes stay as they would be without it.
TEST(Printer, TheTitleNamesTheJobsAndIsNoPartOfThem) {
  ScriptedBackend backend;
  Console console(backend);
  console.printer().printLine("Hello");
  console.printer().formFeed();
  console.setPrintoutTitle(std::string("  Zo\x89's \x01") + "Day\x1b\x7f At The Park \r\n ");
  console.printer().printLine("Hello");
  console.printer().formFeed();
  OutputFile lpt1 = console.openOutput("LPT1:");
  lpt1.printLine("Hello");
  lpt1.close();
  const std::string title = "Zo\u00eb's Day At The Park";
  EXPECT_EQ(backend.printJobTitles(), (std::vector<std::string>{"", title, title}));
  EXPECT_EQ(backend.printJobs(),
            (std::vector<std::string>{"Hello\r\n\f", "Hello\r\n\f", "Hello\r\n"}));
}

TEST(OutputFile, NamedFileHasItsOwnColumnsNeverWrapsAndLandsWholeOnClose) {
  ScriptedBackend backend;
  Console console(backend);
  backend.files()["order.txt"] = "old";
  auto file = console.openOutput("order.txt");
  file.tab(60);
  file.printNumber(7.5f, "###.##");
  file.tab(70);
  file.printNumber(12345.0f, "#,###.##");
  file.printLine(std::string(20, 'w'));
  EXPECT_EQ(backend.files()["order.txt"], "old");  // nothing until complete
  file.print("\f");
  file.close();
  EXPECT_EQ(backend.files()["order.txt"],
            std::string(59, ' ') + "  7.50    %12,345.00" + std::string(20, 'w') + "\r\n\f");
}

TEST(OutputFile, PrinterByNameIsOneJobOnClose) {
  ScriptedBackend backend;
  Console console(backend);
  auto file = console.openOutput("LPT1:");
  file.printLine(std::string(90, 'p'));  // no wrap for a device opened by name
  file.print("\f");
  EXPECT_TRUE(backend.printJobs().empty());
  file.close();
  ASSERT_EQ(backend.printJobs().size(), 1u);
  EXPECT_EQ(backend.printJobs()[0], std::string(90, 'p') + "\r\n\f");
}

TEST(OutputFile, AFailedWriteLeavesTheOldFile) {
  ScriptedBackend backend;
  Console console(backend);
  backend.files()["order.txt"] = "old";
  backend.failWriting(std::string(message::kDiskFull));
  auto file = console.openOutput("order.txt");
  file.printLine("new");
  EXPECT_THROW(file.close(), Failure);
  EXPECT_EQ(backend.files()["order.txt"], "old");
}

TEST(RandomFile, RecordsAndFields) {
  ScriptedBackend backend;
  Console console(backend);
  backend.files()["data.dat"] =
      "abcdefghij"
      "klmnopqrst"
      "uvw";
  auto file = console.openRandom("data.dat", 10);
  EXPECT_DOUBLE_EQ(file.recordCount(), 2.3);
  file.defineFields({3, 7});
  file.readRecord(2);
  EXPECT_EQ(file.field(0), "klm");
  EXPECT_EQ(file.field(1), "nopqrst");
  file.readRecord(3);  // short: missing bytes read as blanks
  EXPECT_EQ(file.field(0), "uvw");
  EXPECT_EQ(file.field(1), "       ");
  EXPECT_THROW(file.readRecord(0), Failure);
  EXPECT_THROW(file.defineFields({6, 5}), Failure);
}

TEST(RandomFile, MissingAndEmptyFilesHoldNoRecords) {
  ScriptedBackend backend;
  Console console(backend);
  EXPECT_EQ(console.openRandom("none.dat", 1466).recordCount(), 0.0);
  backend.files()["empty.dat"] = "";
  EXPECT_EQ(console.openRandom("empty.dat", 1466).recordCount(), 0.0);
  backend.files()["CATDB.DAT"] = std::string(1, 'x');
  auto found = console.openRandom("catdb.dat", 1466, true);
  EXPECT_EQ(found.info().name, "CATDB.DAT");
  EXPECT_GT(found.recordCount(), 0.0);  // one byte already counts
}

}  // namespace
}  // namespace console
