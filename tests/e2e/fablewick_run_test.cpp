// SPDX-License-Identifier: MIT
// A whole fablewick run in a real terminal: every story paged and printed,
// then ESC all the way out; the printouts compared with the pages.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "ending_expectations.h"
#include "fablewick_steps.h"
#include "keys.h"
#include "pc_colours.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "step_failure.h"

namespace e2e {
namespace {

using namespace pc;
using namespace fablewick;

// The stories as composed for Mary, Tom and chocolate.
struct StoryCase {
  int key;
  std::string title;
  int lastLine;
  std::vector<int> pageStarts;       // first buffer line of each page
  std::vector<int> extraBlankAfter;  // printed lines followed by one more blank
  std::string_view f1;               // which form of F1 the scenario sends
  std::string_view printKey;         // the key that answers the print prompt
};

const std::vector<StoryCase> kStories = {
    {1, "Mary Meets the Tom Monster", 32, {2, 22}, {}, key::kF1, "x"},
    {2, "Mary's Day At The Park", 38, {2, 22}, {21}, key::kF1Numbered, key::kEnter},
    {3, "A Day At The Race Track", 39, {2, 21}, {20}, key::kF1, " "},
    {4, "The Great Adventure", 41, {2, 22}, {21}, key::kF1Numbered, key::kF1},
    {5, "Mary And The Chocolate Candy Factory", 52, {2, 23, 42}, {22, 41}, key::kF1, "q"},
};

int titleColumn(const std::string& title) { return (80 - static_cast<int>(title.size())) / 2; }

std::string_view keyBarOf(std::size_t page, std::size_t pages) {
  if (page == 0) return kFirstKeyBar;
  return page + 1 == pages ? kLastKeyBar : kMiddleKeyBar;
}

int lastLineOf(const StoryCase& story, std::size_t page) {
  return page + 1 < story.pageStarts.size() ? story.pageStarts[page + 1] - 1 : story.lastLine;
}

// Checks a page as shown and notes its lines (as shown) in `shown`.
void checkPage(const VirtualScreen& screen, const StoryCase& story, std::size_t page,
               std::map<int, std::string>& shown) {
  SCOPED_TRACE("story " + std::to_string(story.key) + ", page " + std::to_string(page + 1));
  EXPECT_TRUE(backgroundIs(screen, 1, 24, kBlue));
  EXPECT_TRUE(rowBlank(screen, 1));
  const int column = titleColumn(story.title);
  EXPECT_TRUE(textAt(screen, 2, column, story.title));
  EXPECT_EQ(trimmedRow(screen, 2), std::string(column - 1, ' ') + story.title);
  // The blanks the title column passes over are written in the title's colours too.
  EXPECT_TRUE(
      coloursAt(screen, 2, 1, column - 1 + static_cast<int>(story.title.size()), kLightRed, kBlue));
  EXPECT_TRUE(shownAt(screen, 24, 1, keyBarOf(page, story.pageStarts.size()), kRed, kBlue));

  const int firstRow = page == 0 ? 3 : 4;
  if (page > 0) {
    EXPECT_TRUE(rowBlank(screen, 3));
  }
  const int first = story.pageStarts[page];
  const int last = lastLineOf(story, page);
  for (int line = first; line <= last; ++line) {
    const int row = firstRow + line - first;
    shown[line] = trimmedRow(screen, row);
    EXPECT_TRUE(coloursAt(screen, row, 1, 80, kLightGrey, kBlue)) << "line " << line;
  }
  EXPECT_FALSE(shown[first + 1].empty() && shown[first + 2].empty()) << "page looks empty";
  for (int row = firstRow + last - first + 1; row <= 23; ++row) EXPECT_TRUE(rowBlank(screen, row));
}

// The printout the pages promise: the title at its column, every body line
// as shown, the extra blanks; a full 80-column line also gets the empty
// line the printer's wrap adds.
std::vector<std::string> expectedPrintout(const StoryCase& story,
                                          const std::map<int, std::string>& shown) {
  std::vector<std::string> lines = {std::string(titleColumn(story.title) - 1, ' ') + story.title};
  for (int line = 2; line <= story.lastLine; ++line) {
    const std::string& text = shown.at(line);
    lines.push_back(text);
    if (text.size() == 80) lines.emplace_back();
    for (int after : story.extraBlankAfter) {
      if (after == line) lines.emplace_back();
    }
  }
  return lines;
}

// A printout's lines, each of which must end in CR LF.
std::vector<std::string> printedLines(const std::string& printout) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < printout.size()) {
    const std::size_t end = printout.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "printout does not end its last line with CR LF: " << printout.substr(at);
      break;
    }
    lines.push_back(trimRight(printout.substr(at, end - at)));
    at = end + 2;
  }
  return lines;
}

TEST(FablewickRun, EveryStoryIsPagedAndPrintedThenEscLeadsOutToACleanEnd) {
  ScratchFolder folder;
  auto program = startAtMenu(folder);
  const VirtualScreen& screen = program->screen();
  const Snapshot menu = snapshot(screen);
  std::vector<std::map<int, std::string>> shownLines;

  for (const StoryCase& story : kStories) {
    SCOPED_TRACE("story " + std::to_string(story.key));
    openStory(*program, story.key);
    std::map<int, std::string> shown;
    checkPage(screen, story, 0, shown);

    // PgUp on a first page does nothing.
    Snapshot page = snapshot(screen);
    program->press(key::kPgUp);
    EXPECT_TRUE(sameScreen(page, snapshot(screen)));

    const std::size_t pages = story.pageStarts.size();
    for (std::size_t next = 1; next < pages; ++next) {
      pageTo(*program, key::kPgDn, keyBarOf(next, pages));
      checkPage(screen, story, next, shown);
    }
    // Nor does PgDn on the last one, or keys a page does not use.
    page = snapshot(screen);
    for (std::string_view ignored : {key::kPgDn, std::string_view(";"), std::string_view("Q"),
                                     std::string_view("I"), key::kF3Numbered}) {
      program->press(ignored);
    }
    EXPECT_TRUE(sameScreen(page, snapshot(screen)));

    // Back to the first page and forth again: the same pages.
    if (pages == 3) {
      pageTo(*program, key::kPgUp, kMiddleKeyBar);
      std::map<int, std::string> again;
      checkPage(screen, story, 1, again);
      pageTo(*program, key::kPgDn, kLastKeyBar);
      EXPECT_TRUE(sameScreen(page, snapshot(screen)));
    }

    if (story.key == 1) {
      // ESC at the print prompt prints nothing and shows the page again.
      openPrintPrompt(*program, story.f1);
      program->press(key::kEscape);
      require(program->waitForText(24, kLastKeyBar, 1), *program, "page after cancel");
      EXPECT_TRUE(sameScreen(page, snapshot(screen)));
      EXPECT_FALSE(std::filesystem::exists(folder.work() / "lpt1.txt"));
    }

    openPrintPrompt(*program, story.f1);
    EXPECT_TRUE(backgroundIs(screen, 1, 24, kBlue));
    EXPECT_TRUE(shownAt(screen, 1, 35, "FABLEWICK", kBrown, kBlue));
    EXPECT_TRUE(rowBlank(screen, 2));
    EXPECT_TRUE(shownAt(screen, 12, 1, std::string(kPrintPrompt), kBrightWhite, kBlue));
    program->send(story.printKey);
    require(program->waitForText(24, kLastKeyBar, 1), *program, "page after printing");
    program->waitUntilStable();
    EXPECT_TRUE(sameScreen(page, snapshot(screen))) << "printing must come back to the same page";

    program->send(key::kEscape);
    require(program->waitForText(15, kMenuPrompt, 20), *program, "menu after the story");
    program->waitUntilStable();
    EXPECT_TRUE(sameScreen(menu, snapshot(screen))) << "the menu comes back with the same titles";
    shownLines.push_back(shown);
  }

  // ESC goes back to the questions, with nothing of the last answers offered.
  program->send(key::kEscape);
  require(program->waitForText(9, kNamePrompt, 1), *program, "questions again");
  program->waitUntilStable();
  EXPECT_EQ(trimmedRow(screen, 9), trimRight(std::string(kNamePrompt)));
  EXPECT_TRUE(rowBlank(screen, 11));
  EXPECT_TRUE(backgroundIs(screen, 1, 24, kBlue));

  program->send(key::kEscape);
  EXPECT_TRUE(endsRestored(*program, kPatience));
  // The user's own screen is back, with nothing of ours drawn on it.
  for (int row = 1; row <= 25; ++row) EXPECT_TRUE(rowBlank(screen, row));

  // Five printouts, each closed by a form feed, each what its pages showed.
  const std::string spool = readFile(folder.work() / "lpt1.txt");
  ASSERT_FALSE(spool.empty());
  EXPECT_EQ(spool.back(), '\f');
  std::vector<std::string> printouts;
  std::size_t at = 0;
  for (std::size_t feed = spool.find('\f'); feed != std::string::npos;
       feed = spool.find('\f', at)) {
    printouts.push_back(spool.substr(at, feed - at));
    at = feed + 1;
  }
  ASSERT_EQ(printouts.size(), kStories.size());
  for (std::size_t index = 0; index < kStories.size(); ++index) {
    SCOPED_TRACE("printout of story " + std::to_string(kStories[index].key));
    EXPECT_EQ(printedLines(printouts[index]), expectedPrintout(kStories[index], shownLines[index]));
  }
}

}  // namespace
}  // namespace e2e
