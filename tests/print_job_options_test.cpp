// SPDX-License-Identifier: MIT
// What `lp` is told about a printout: the job's name made safe, the
// margins and the plain-text options.
#include "terminal/print_job_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace console {
namespace {

TEST(PrintJobOptions, JobTitleForTheQueue) {
  struct Case {
    const char* what;
    std::string title;
    std::string expected;
  };
  const std::string eighty(80, 'x');
  const std::string box = "\u2550";  // three bytes
  const std::vector<Case> cases = {
      {"plain", "Maximilian's Day At The Park", "Maximilian's Day At The Park"},
      {"accents kept", "Order form for Zo\u00eb M\u00fcller",
       "Order form for Zo\u00eb M\u00fcller"},
      {"quotes and shell characters are text", "Ann \"$(rm -rf ~)\"; `x` & y",
       "Ann \"$(rm -rf ~)\"; `x` & y"},
      {"C0 controls and DEL", "Ann\x1b[2J\r\nLee\t\x7f!", "Ann[2JLee!"},
      {"C1 controls", "Ann\u009b31m Lee\u0085", "Ann31m Lee"},
      {"bytes that are not UTF-8", "Ann \xff\xc3( Lee \xe2\x82", "Ann ( Lee"},
      {"overlong form of a slash", std::string("a\xc0\xaf") + "b", "ab"},
      {"blanks trimmed", "   Order form   ", "Order form"},
      {"nothing left", "\x1b\x07 \r\n", ""},
      {"80 characters kept", eighty, eighty},
      {"cut after 80 characters", eighty + "yz", eighty},
      {"cut blanks dropped", std::string(70, 'x') + std::string(20, ' ') + "z",
       std::string(70, 'x')},
      // 90 three-byte characters cut to 80: 240 bytes, within the limit.
      [&] {
        std::string boxes;
        for (int i = 0; i < 90; ++i) boxes += box;
        return Case{"80 characters of three bytes", boxes, boxes.substr(0, 240)};
      }(),
      // 80 four-byte characters would be 320 bytes: 63 of them are 252.
      [] {
        std::string faces;
        for (int i = 0; i < 80; ++i) faces += "\U0001F600";
        return Case{"never more than 255 bytes", faces, faces.substr(0, 63 * 4)};
      }(),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string title = queueJobTitle(c.title);
    EXPECT_EQ(title, c.expected);
    EXPECT_LE(title.size(), kMaxJobTitleBytes);
  }
}

TEST(PrintJobOptions, TheCommandHandsTheFileOverWithMarginsAndTitle) {
  const std::vector<std::string> options{"lp",
                                         "-o",
                                         "document-format=text/plain",
                                         "-o",
                                         "cpi=12",
                                         "-o",
                                         "page-left=62",
                                         "-o",
                                         "page-right=50",
                                         "-o",
                                         "page-top=36",
                                         "-o",
                                         "page-bottom=36"};
  auto with = [&options](std::vector<std::string> rest) {
    std::vector<std::string> all = options;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  EXPECT_EQ(lpCommand("Order form for Ann \"Lee\"", "/tmp/printout-abc"),
            with({"-t", "Order form for Ann \"Lee\"", "--", "/tmp/printout-abc"}));
  EXPECT_EQ(lpCommand("  \x1b]0;x\x07Park\n", "-odd/printout"),
            with({"-t", "]0;xPark", "--", "-odd/printout"}));
  // Without a title lp names the job after its file.
  EXPECT_EQ(lpCommand("\r\n", "/tmp/printout-abc"), with({"--", "/tmp/printout-abc"}));
}

// The margins keep 80 columns at 12 characters per inch (6 points each) on
// both papers, at least half an inch from every edge, and the line near
// the middle of each.
TEST(PrintJobOptions, MarginsFitEightyColumnsOnA4AndLetter) {
  struct Paper {
    const char* name;
    int width;
    int height;
  };
  constexpr int kLine = 80 * 6;
  for (const Paper& paper : {Paper{"A4", 595, 842}, Paper{"Letter", 612, 792}}) {
    SCOPED_TRACE(paper.name);
    const PageMargins& m = kPrintoutMargins;
    EXPECT_GE(std::min({m.left, m.right, m.top, m.bottom}), 36);
    EXPECT_GE((paper.width - m.left - m.right) / 6, 80);
    const int rightOfLine = paper.width - m.left - kLine;
    EXPECT_GE(rightOfLine, 36);
    EXPECT_LE(std::abs(rightOfLine - m.left), 10) << "the line is not near the middle";
  }
}

}  // namespace
}  // namespace console
