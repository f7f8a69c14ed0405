// SPDX-License-Identifier: MIT
// The story program driven key by key through the scripted back end.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted_backend.h"
#include "story/composer.h"
#include "story/profile.h"
#include "story/story_buffer.h"
#include "story/story_program.h"

namespace story {
namespace {

using console::Cell;
using console::extendedKey;
using console::Frame;
using console::KeyCode;
using console::ordinaryKey;
using console::textAt;
namespace scan = console::scan;

using Keys = std::vector<KeyCode>;

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Keys keys(std::string_view text) { return console::typed(text); }

const KeyCode kEsc = ordinaryKey(27);
const KeyCode kEnter = ordinaryKey(13);
const KeyCode kBackspace = ordinaryKey(8);
const KeyCode kF1 = extendedKey(scan::kF1);
const KeyCode kPgDn = extendedKey(scan::kPgDn);
const KeyCode kPgUp = extendedKey(scan::kPgUp);

// Title screen, names Mary and Tom, and six picks.
Keys toMenu(std::string_view name = "mary", std::string_view friendName = "tom",
            std::string_view picks = "obgpcs") {
  return keys(" ") + keys(name) + Keys{kEnter} + keys(friendName) + Keys{kEnter} + keys(picks);
}

class Fablewick : public ::testing::Test {
 protected:
  // Adds keys to the script and runs the program afresh on all of it (a run
  // cannot be resumed once its keys ran out); true when it ended by itself.
  bool run(const Keys& more) {
    script_ = script_ + more;
    backend_ = std::make_unique<console::ScriptedBackend>(script_);
    if (configure_) configure_(*backend_);
    console::Console console(*backend_);
    try {
      runFablewick(console);
      return true;
    } catch (const console::InputClosed&) {
      return false;
    }
  }
  const Frame& shown() const { return backend_->lastFrame(); }
  const std::vector<Frame>& shots() const { return backend_->snapshots(); }
  std::string text(int row, int column, int length) const {
    return textAt(shown(), row, column, length);
  }
  std::string row(int r) const { return console::rowText(shown(), r); }
  static std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  Keys script_;
  std::function<void(console::ScriptedBackend&)> configure_;
  std::unique_ptr<console::ScriptedBackend> backend_;
};

TEST_F(Fablewick, TitleScreenDrawsItsBoxOnBlackAndAnyKeyLeavesIt) {
  EXPECT_FALSE(run({extendedKey(scan::kF1)}));
  const Frame& title = shots().at(0);
  EXPECT_EQ(title.at(9, 25), (Cell{201, 7, 0}));
  EXPECT_EQ(title.at(9, 26).code, 205);
  EXPECT_EQ(title.at(9, 53).code, 205);
  EXPECT_EQ(title.at(9, 54).code, 187);
  EXPECT_EQ(title.at(12, 25).code, 186);
  EXPECT_EQ(title.at(12, 54).code, 186);
  EXPECT_EQ(title.at(16, 25).code, 200);
  EXPECT_EQ(title.at(16, 54).code, 188);
  EXPECT_EQ(textAt(title, 10, 35, 9), "Fablewick");
  EXPECT_EQ(title.at(10, 35), (Cell{'F', 2, 0}));
  EXPECT_EQ(textAt(title, 11, 34, 11), "Version 1.0");
  EXPECT_EQ(title.at(12, 39), (Cell{'b', 6, 0}));
  EXPECT_EQ(textAt(title, 25, 29, 22), "Press any key to begin");
  EXPECT_EQ(title.at(25, 29), (Cell{'P', 6, 0}));
  for (int r : {13, 14, 15}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(title.at(r, 53).code, ' ');  // credits end inside the box
    EXPECT_NE(textAt(title, r, 32, 3), "   ");
  }
  // The question screen: blue rows 1-24, nothing left on row 25.
  EXPECT_EQ(shown().at(24, 80).background, 1);
  EXPECT_EQ(shown().at(3, 3).background, 1);
  EXPECT_EQ(trimmed(row(25)), "");
}

TEST_F(Fablewick, QuestionScreenLayout) {
  configure_ = [](console::ScriptedBackend& backend) { backend.setDate({1997, 3, 7}); };
  run(keys(" "));
  EXPECT_EQ(text(1, 35, 9), "FABLEWICK");
  EXPECT_EQ(shown().at(1, 35), (Cell{'F', 6, 1}));
  EXPECT_EQ(text(2, 35, 10), "03-07-1997");
  EXPECT_EQ(shown().at(2, 35).foreground, 2);
  EXPECT_EQ(text(24, 1, 10), "ESC - exit");
  EXPECT_EQ(shown().at(24, 1), (Cell{'E', 4, 1}));
  EXPECT_EQ(row(5),
            "This program will create some stories just for you based on the choices you make");
  EXPECT_EQ(trimmed(row(6)),
            "when answering the next few questions.  First, the computer needs to know who");
  EXPECT_EQ(trimmed(row(7)), "you are and what you like.");
  EXPECT_EQ(trimmed(row(9)), "What is your first name?");
}

TEST_F(Fablewick, NameEntryRules) {
  struct Case {
    Keys typing;
    std::string shownWhileTyping;
    std::string stored;
  };
  const Case cases[] = {
      {keys("mary"), "mary", "Mary"},
      {keys("MARY"), "MARY", "MARY"},
      {keys("aLiCe"), "aLiCe", "ALiCe"},
      {keys("christabella"), "christabella", "Christabel"},
      {keys("Mary Ann1!"), "MaryAnn", "MaryAnn"},
      {keys("tomx") + Keys{kBackspace}, "tom", "Tom"},
      {Keys{kBackspace, kEnter} + keys("b") +
           Keys{extendedKey(scan::kF1), extendedKey(scan::kLeft), kPgDn, ordinaryKey(0xe9)} +
           keys("o"),
       "bo", "Bo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    console::ScriptedBackend backend(keys(" ") + c.typing);
    console::Console console(backend);
    EXPECT_THROW(runFablewick(console), console::InputClosed);
    const std::string prompt = "What is your first name? ";
    EXPECT_EQ(textAt(backend.lastFrame(), 9, 26, static_cast<int>(c.shownWhileTyping.size()) + 1),
              c.shownWhileTyping + " ");
    EXPECT_EQ(backend.lastFrame().at(9, 26).foreground, 15);

    // Finish the profile and read the stored name off the menu.
    console::ScriptedBackend finished(keys(" ") + c.typing + Keys{kEnter} + keys("tom") +
                                      Keys{kEnter} + keys("obgpcs"));
    console::Console again(finished);
    EXPECT_THROW(runFablewick(again), console::InputClosed);
    const std::string dedication = "These stories are specially designed for " + c.stored + ".";
    EXPECT_EQ(textAt(finished.lastFrame(), 5, (80 - static_cast<int>(dedication.size())) / 2,
                     static_cast<int>(dedication.size())),
              dedication);
  }
}

TEST_F(Fablewick, IgnoredKeysDoNotRedrawTheNameEntry) {
  run(keys(" ab") + keys(" 1,") + Keys{extendedKey(scan::kUp)});
  // Title, empty prompt, a, b; then four ignored keys and one more wait.
  ASSERT_EQ(shots().size(), 8u);
  EXPECT_EQ(shots()[3], shots()[7]);
}

TEST_F(Fablewick, LongEntryStaysOnRow9) {
  run(keys(" ") + keys(std::string(70, 'z')));
  // The last 52 letters, then the blank, within columns 1 to 78.
  EXPECT_EQ(text(9, 26, 55), std::string(52, 'z') + "   ");
  EXPECT_EQ(trimmed(row(10)), "");
  EXPECT_EQ(trimmed(row(5)).substr(0, 12), "This program");  // nothing scrolled
}

TEST_F(Fablewick, EachQuestionShowsOnlyItsOwnPromptAfterLongNames) {
  const std::string longName(60, 'z');
  const std::string longFriend(40, 'y');
  // Row 9 at the friend prompt, then at each of the six pickers.
  run(keys(" ") + keys(longName) + Keys{kEnter});
  EXPECT_EQ(trimmed(row(9)), "What is the first name of a friend of yours?");
  const std::string picks = "obgpcs";
  const char* prompts[] = {"Pick one of the colors below by typing the first letter of the color.",
                           "Pick one of the fruits below by typing the first letter of the fruit.",
                           "Pick one of the colors below by typing the first letter of the color.",
                           ("Pick one of the vegetables below by typing the first letter of the "
                            "vegetable."),
                           "Pick one of the candies below by typing the first letter of the candy.",
                           "Pick one of the shapes below by typing the first letter of the shape."};
  run(keys(longFriend) + Keys{kEnter});
  for (std::size_t i = 0; i < std::size(prompts); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(trimmed(row(9)), prompts[i]);
    run(keys(picks.substr(i, 1)));
  }
}

TEST_F(Fablewick, EscapeAtAnyQuestionEndsOnAClearedGreyScreen) {
  const Keys beforeEach[] = {
      keys(" "),
      keys(" ab"),
      keys(" ann\r"),
      keys(" ann\rbo"),
      keys(" ann\rbo\ro"),
      keys(" ann\rbo\robgp"),
      keys(" ann\rbo\robgpc"),
  };
  for (const Keys& before : beforeEach) {
    SCOPED_TRACE(before.size());
    console::ScriptedBackend backend(before + Keys{kEsc});
    console::Console console(backend);
    runFablewick(console);  // returns: a normal end
    const Frame& end = console.screen().frame();
    EXPECT_EQ(end.at(9, 1), (Cell{' ', 7, 0}));
    EXPECT_EQ(end.at(1, 35), (Cell{' ', 7, 0}));
    EXPECT_EQ(console.screen().foreground(), 7);
  }
}

TEST_F(Fablewick, TheConsoleKnowsOnceAnswersWouldBeLost) {
  const struct {
    Keys keys;
    const char* atRisk;
  } cases[] = {
      {keys(" "), ""},
      {keys(" 1\r"), ""},  // no letter: nothing typed for a name yet
      {keys(" a"), "the answers typed so far"},
      {toMenu(), "the answers typed so far"},
      {toMenu() + Keys{kEsc}, "the answers typed so far"},  // asked again, still held
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.size());
    console::ScriptedBackend backend(c.keys);
    console::Console console(backend);
    EXPECT_THROW(runFablewick(console), console::InputClosed);
    EXPECT_EQ(backend.workAtRisk(), c.atRisk);
  }
}

TEST_F(Fablewick, PickersTakeEitherCaseAndIgnoreOtherLetters) {
  // x, z and d are on no colour list; the fruit picker redraws on them.
  run(toMenu("ann", "bo", "xzdO") + keys("x"));
  EXPECT_EQ(text(9, 1, 20), "Pick one of the frui");
  EXPECT_EQ(text(11, 10, 6), "Banana");
  EXPECT_EQ(shown().at(11, 10), (Cell{'B', 15, 1}));
  EXPECT_EQ(shown().at(11, 11), (Cell{'a', 7, 1}));
  const auto& frames = shots();
  EXPECT_EQ(frames[frames.size() - 1], frames[frames.size() - 2]);  // same content redrawn
}

TEST_F(Fablewick, PickerRowsAndWords) {
  run(toMenu("ann", "bo", "obgacs"));
  // Reaching the menu means every pick was taken; the candy factory title shows Chocolate.
  EXPECT_EQ(text(13, 26, 39), "5 - Ann And The Chocolate Candy Factory");
}

TEST_F(Fablewick, StoryMenuLayout) {
  run(toMenu("mary", "tom", "obgpcs"));
  EXPECT_EQ(text(5, 17, 46), "These stories are specially designed for Mary.");
  EXPECT_EQ(shown().at(5, 17).foreground, 12);
  EXPECT_EQ(text(9, 25, 30), "1 - Mary Meets The Tom Monster");
  EXPECT_EQ(text(10, 25, 26), "2 - Mary's Day at the Park");
  EXPECT_EQ(text(11, 25, 27), "3 - A Day At The Race Track");
  EXPECT_EQ(text(12, 25, 23), "4 - The Great Adventure");
  EXPECT_EQ(text(13, 25, 40), "5 - Mary And The Chocolate Candy Factory");
  EXPECT_EQ(text(15, 20, 39), "Enter your story choice or ESC to leave");
  EXPECT_EQ(trimmed(row(24)), "");
}

TEST_F(Fablewick, StoryMenuColumnFollowsTheNames) {
  struct Case {
    const char* name;
    const char* friendName;
    int column;
  };
  const Case cases[] = {{"abcdefghij", "klmnopqrst", 18}, {"a", "b", 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    console::ScriptedBackend backend(toMenu(c.name, c.friendName, "obgpss"));
    console::Console console(backend);
    EXPECT_THROW(runFablewick(console), console::InputClosed);
    EXPECT_EQ(textAt(backend.lastFrame(), 9, c.column, 4), "1 - ");
    EXPECT_EQ(textAt(backend.lastFrame(), 13, c.column, 4), "5 - ");
  }
  console::ScriptedBackend backend(toMenu("abcdefghij", "klmnopqrst", "obgpss"));
  console::Console console(backend);
  EXPECT_THROW(runFablewick(console), console::InputClosed);
  EXPECT_EQ(textAt(backend.lastFrame(), 13, 18, 47),
            "5 - Abcdefghij And The Strawberry Candy Factory");
}

TEST_F(Fablewick, StoryMenuIgnoresOtherKeysAndEscapeAsksAgain) {
  run(toMenu() + keys("6a") + Keys{kF1, kEsc});
  EXPECT_EQ(trimmed(row(9)), "What is your first name?");  // asked afresh, empty
  const auto& frames = shots();
  EXPECT_EQ(frames[frames.size() - 2], frames[frames.size() - 3]);  // ignored keys changed nothing
  EXPECT_EQ(frames[frames.size() - 3], frames[frames.size() - 4]);
  EXPECT_NE(textAt(frames[0], 9, 25, 1), textAt(shown(), 9, 25, 1));  // no title screen again
}

TEST_F(Fablewick, MonsterStoryPagesAndKeyBars) {
  run(toMenu() + keys("1"));
  EXPECT_EQ(text(2, 27, 26), "Mary Meets the Tom Monster");
  EXPECT_EQ(shown().at(2, 27), (Cell{'M', 12, 1}));
  EXPECT_EQ(shown().at(2, 1), (Cell{' ', 12, 1}));  // the tab writes blanks in the title's colours
  EXPECT_EQ(trimmed(row(24)),
            "ESC - Menu                     F1 - Print                  PgDn - Next Page");
  EXPECT_EQ(trimmed(row(3)), "");         // line 2 is blank
  EXPECT_EQ(row(4).substr(0, 3), "   ");  // line 3 is a paragraph start
  EXPECT_EQ(trimmed(row(23)), "");

  run({kPgDn});
  EXPECT_EQ(trimmed(row(24)),
            "ESC - Menu                     F1 - Print                  PgUp - Previous Page");
  EXPECT_EQ(trimmed(row(3)), "");
  EXPECT_EQ(row(4).substr(0, 3), "   ");  // line 22 opens page 2
  EXPECT_NE(trimmed(row(14)), "");        // line 32
  EXPECT_EQ(trimmed(row(15)), "");
}

TEST_F(Fablewick, PagingKeys) {
  auto lastTwoEqual = [this] { return shots()[shots().size() - 1] == shots()[shots().size() - 2]; };
  run(toMenu() + keys("1") + Keys{kPgUp});
  EXPECT_TRUE(lastTwoEqual());  // PgUp on page 1: nothing
  const Frame firstPage = shown();
  run({kPgDn, kPgDn});
  EXPECT_TRUE(lastTwoEqual());  // PgDn on the last page: nothing
  run({kPgUp});
  EXPECT_EQ(shown(), firstPage);
  // Keys whose code is a scan code but which are no extended keys do nothing.
  run(keys(";QI"));
  EXPECT_EQ(shown(), firstPage);
}

TEST_F(Fablewick, PrintingTheMonsterStory) {
  run(toMenu() + keys("1") + Keys{kPgDn, kF1});
  EXPECT_EQ(text(1, 35, 9), "FABLEWICK");
  EXPECT_EQ(trimmed(row(2)), "");
  EXPECT_EQ(trimmed(row(12)), "Press any key when the printer is ready or ESC to cancel.");
  EXPECT_EQ(shown().at(12, 1).foreground, 15);
  const Frame pageTwo = shots()[shots().size() - 2];

  run({kEnter});
  ASSERT_EQ(backend_->printJobs().size(), 1u);
  const std::string job = backend_->printJobs()[0];
  EXPECT_EQ(job.substr(0, 26 + 26), std::string(26, ' ') + "Mary Meets the Tom Monster");
  // The job is named after the story, and the name is no part of the bytes.
  ASSERT_EQ(backend_->printJobTitles().size(), 1u);
  EXPECT_EQ(backend_->printJobTitles()[0], "Mary Meets the Tom Monster");
  EXPECT_EQ(job.back(), '\f');
  std::size_t lines = 0;
  for (std::size_t at = job.find("\r\n"); at != std::string::npos; at = job.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, 32u);
  EXPECT_EQ(job.find('\n', 0), job.find("\r\n") + 1);
  EXPECT_EQ(shown(), pageTwo);  // back on the page F1 was pressed on

  run({kF1, kEsc});
  EXPECT_EQ(backend_->printJobs().size(), 1u);  // ESC cancels
  EXPECT_EQ(shown(), pageTwo);
  run({kF1, ordinaryKey('x')});
  ASSERT_EQ(backend_->printJobs().size(), 2u);
  EXPECT_EQ(backend_->printJobs()[1], job);  // printing twice gives the same printout
}

TEST_F(Fablewick, PrinterFailureIsShownAndTheStoryKept) {
  configure_ = [](console::ScriptedBackend& backend) { backend.failPrinting("Device fault", 1); };
  run(toMenu() + keys("1") + Keys{kF1, kEnter});
  EXPECT_NE(console::screenText(shown()).find("Device fault"), std::string::npos);
  run({kEnter, kF1, kEnter});
  EXPECT_EQ(backend_->printJobs().size(), 1u);  // the second try prints
  EXPECT_EQ(text(24, 1, 10), "ESC - Menu");
}

TEST_F(Fablewick, EscapeFromAStoryRebuildsTheMenu) {
  run(toMenu() + keys("1") + Keys{kPgDn, kEsc});
  EXPECT_EQ(text(9, 25, 30), "1 - Mary Meets The Tom Monster");
  EXPECT_EQ(text(13, 25, 40), "5 - Mary And The Chocolate Candy Factory");
  run(keys("1"));
  EXPECT_EQ(text(2, 27, 26), "Mary Meets the Tom Monster");
  EXPECT_EQ(text(24, 1, 10), "ESC - Menu");
  EXPECT_EQ(trimmed(row(24)).substr(59), "PgDn - Next Page");  // page 1 again
}

TEST_F(Fablewick, GoingRoundManyTimesKeepsWorking) {
  configure_ = [](console::ScriptedBackend& backend) { backend.keepSnapshots(false); };
  Keys script = toMenu();
  for (int round = 0; round < 3000; ++round) {
    script = script + keys("1") + Keys{kPgDn, kEsc};
    if (round % 100 == 0) script = script + Keys{kEsc} + keys("ann\rbo\robgpcs");
  }
  run(script);
  EXPECT_EQ(text(15, 20, 39), "Enter your story choice or ESC to leave");
}

std::size_t countLineEnds(const std::string& job) {
  std::size_t count = 0;
  for (std::size_t at = job.find("\r\n"); at != std::string::npos; at = job.find("\r\n", at + 2))
    ++count;
  return count;
}

TEST_F(Fablewick, EveryStoryPrintsItsLinesAndExtraBlanks) {
  struct Case {
    const char* key;
    std::size_t printedLines;  // title and body, plus the extra blank lines
    std::vector<std::size_t> extraBlankAfter;
  };
  const Case cases[] = {
      {"1", 32, {}},       {"2", 38 + 1, {21}},     {"3", 39 + 1, {20}},
      {"4", 41 + 1, {21}}, {"5", 52 + 2, {22, 41}},
  };
  Keys script = toMenu();
  for (const Case& c : cases) script = script + keys(c.key) + Keys{kF1, kEnter, kEsc};
  run(script);
  ASSERT_EQ(backend_->printJobs().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].key);
    const std::string& job = backend_->printJobs()[i];
    EXPECT_EQ(job.back(), '\f');
    // Paper lines; a line of exactly 80 characters is followed by the empty
    // line of the printer's own wrap, which is not a story line.
    std::size_t lineStart = 0;
    std::vector<std::string> lines;
    std::size_t wraps = 0;
    for (std::size_t at = job.find("\r\n"); at != std::string::npos;
         at = job.find("\r\n", lineStart)) {
      const std::string line = job.substr(lineStart, at - lineStart);
      lineStart = at + 2;
      if (line.empty() && !lines.empty() && lines.back().size() == 80) {
        ++wraps;
        continue;
      }
      lines.push_back(line);
    }
    EXPECT_EQ(countLineEnds(job), cases[i].printedLines + wraps);
    EXPECT_EQ(lines.size(), cases[i].printedLines);
    std::size_t inserted = 0;
    for (std::size_t after : cases[i].extraBlankAfter) {
      EXPECT_EQ(lines.at(after + inserted), " ");
      ++inserted;
    }
  }
}

// The lines of a printout as they come off the printer: the text between
// line ends, up to the form feed that ends the job.
std::vector<std::string> paperLines(const std::string& job) {
  std::vector<std::string> lines;
  std::size_t lineStart = 0;
  for (std::size_t at = job.find("\r\n"); at != std::string::npos;
       at = job.find("\r\n", lineStart)) {
    lines.push_back(job.substr(lineStart, at - lineStart));
    lineStart = at + 2;
  }
  EXPECT_EQ(job.substr(lineStart), "\f") << "the job ends with its last line end and a form feed";
  return lines;
}

TEST_F(Fablewick, LongestLinesPrintAsOneLineEach) {
  // Ten-letter names, orange and the longest of the other picks. With them
  // these lines once reached 80 characters, and the printer's line end after
  // the 80th character added an empty line that split the paragraph.
  const Profile profile{"Maximilian", "Evangeline", "orange",     "tomato",
                        "rainbow",    "asparagus",  "strawberry", "rectangle"};
  struct Case {
    const char* key;
    int lastLine;
    std::vector<int> extraBlankAfter;
    std::vector<int> formerlyFullLines;
  };
  const Case cases[] = {
      {"1", 32, {}, {}},     {"2", 38, {21}, {3}},      {"3", 39, {20}, {3, 27, 32}},
      {"4", 41, {21}, {15}}, {"5", 52, {22, 41}, {26}},
  };
  Keys script = toMenu("maximilian", "evangeline", "otrasr");
  for (const Case& c : cases) script = script + keys(c.key) + Keys{kF1, kEnter, kEsc};
  run(script);
  ASSERT_EQ(backend_->printJobs().size(), std::size(cases));

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string("story ") + c.key);
    StoryBuffer story;
    resetStoryBuffer(story);
    composeStory(storyForMenuKey(c.key[0] - '0'), profile, story);
    // The paper the story promises: the title at its column, every line
    // from 2 to the last, and one blank line after each listed line.
    std::vector<std::string> expected{std::string(story.titleColumn - 1, ' ') + story.line(1)};
    std::vector<std::size_t> paperIndexOf(static_cast<std::size_t>(c.lastLine) + 1, 0);
    for (int n = 2; n <= c.lastLine; ++n) {
      paperIndexOf[static_cast<std::size_t>(n)] = expected.size();
      expected.push_back(story.line(n));
      for (int after : c.extraBlankAfter) {
        if (after == n) expected.emplace_back(" ");
      }
    }

    const std::vector<std::string> paper = paperLines(backend_->printJobs()[i]);
    EXPECT_EQ(paper.size(), static_cast<std::size_t>(c.lastLine) + c.extraBlankAfter.size());
    for (int n : c.formerlyFullLines) {
      const std::size_t at = paperIndexOf[static_cast<std::size_t>(n)];
      ASSERT_LT(at + 1, paper.size());
      EXPECT_EQ(paper[at], story.line(n)) << "line " << n << " prints whole on one paper line";
      EXPECT_EQ(paper[at + 1], story.line(n + 1))
          << "line " << n << " is followed by the next story line";
    }
    // Past the first difference every line is shifted; one report is enough.
    for (std::size_t at = 0; at < paper.size() && at < expected.size(); ++at) {
      if (paper[at] != expected[at]) {
        ADD_FAILURE() << "paper line " << at + 1 << " reads \"" << paper[at]
                      << "\" where the story has \"" << expected[at] << "\"";
        break;
      }
    }
  }
}

TEST_F(Fablewick, CandyFactoryStoryHasThreePages) {
  const std::string middleBar =
      "ESC - Menu        F1 - Print        PgUp - Previous Page       PgDn - Next Page";
  const std::string lastBar =
      "ESC - Menu                     F1 - Print                  PgUp - Previous Page";
  run(toMenu() + keys("5") + Keys{kPgDn});
  EXPECT_EQ(trimmed(row(24)), middleBar);
  EXPECT_EQ(text(2, 22, 36), "Mary And The Chocolate Candy Factory");
  run({kPgDn});
  EXPECT_EQ(trimmed(row(24)), lastBar);
  EXPECT_EQ(trimmed(row(3)), "");
  EXPECT_EQ(row(4).substr(0, 3), "   ");  // line 42 opens page 3
  EXPECT_NE(trimmed(row(14)), "");        // line 52
  EXPECT_EQ(trimmed(row(15)), "");
  const Frame pageThree = shown();
  run(keys("x") + Keys{kF1, kEnter});  // a letter is ignored; printing returns to page 3
  EXPECT_EQ(shown(), pageThree);
  EXPECT_EQ(backend_->printJobs().size(), 1u);
  run({kPgUp});
  EXPECT_EQ(trimmed(row(24)), middleBar);
}

TEST_F(Fablewick, MonsterAfterCandyFactoryShowsAndPrintsNothingPastLine32) {
  run(toMenu() + keys("5") + Keys{kEsc} + keys("1") + Keys{kPgDn});
  for (int r = 15; r <= 23; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(trimmed(row(r)), "");
  }
  run({kF1, kEnter});
  ASSERT_EQ(backend_->printJobs().size(), 1u);
  EXPECT_EQ(countLineEnds(backend_->printJobs()[0]), 32u);
  EXPECT_EQ(backend_->printJobs()[0].find("Candy Factory"), std::string::npos);
}

}  // namespace
}  // namespace story
