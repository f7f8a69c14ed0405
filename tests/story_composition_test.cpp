// SPDX-License-Identifier: MIT
// Story composition: the grammar rules, the story line buffer, template
// expansion, and every story checked against its outline and composed for
// every possible profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "story/composer.h"
#include "story/grammar.h"
#include "story/profile.h"
#include "story/questions.h"
#include "story/story_buffer.h"
#include "story/story_table.h"
#include "story/story_text.h"

namespace story {
namespace {

Profile makeProfile(std::string name, std::string friendName, std::string color, std::string fruit,
                    std::string shade, std::string vegetable, std::string candy,
                    std::string shape) {
  return Profile{std::move(name),  std::move(friendName), std::move(color), std::move(fruit),
                 std::move(shade), std::move(vegetable),  std::move(candy), std::move(shape)};
}

Profile maryAndTom() {
  return makeProfile("Mary", "Tom", "blue", "apple", "pink", "celery", "chocolate", "cube");
}

bool isPlaceholder(const StoryText& story) { return story.body.empty(); }

bool allSpaces(std::string_view text) {
  return !text.empty() && text.find_first_not_of(' ') == std::string_view::npos;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// ---------------------------------------------------------------------------
// Grammar rules, for every word of each list a rule governs.

struct WordCase {
  const char* word;
  const char* expected;
};

TEST(StoryGrammar, FruitPluralOfEveryFruit) {
  const WordCase cases[] = {{"banana", "bananas"},  {"lemon", "lemons"}, {"apple", "apples"},
                            {"tomato", "tomatoes"}, {"grape", "grapes"}, {"raisin", "raisins"},
                            {"pear", "pears"}};
  for (const WordCase& c : cases) EXPECT_EQ(fruitPlural(c.word), c.expected);
}

TEST(StoryGrammar, VegetablePluralOfEveryVegetable) {
  const WordCase cases[] = {{"asparagus", "asparagus"}, {"lettuce", "lettuce"},
                            {"celery", "celery"},       {"potato", "potatoes"},
                            {"onion", "onions"},        {"eggplant", "eggplants"},
                            {"radish", "radishes"}};
  for (const WordCase& c : cases) EXPECT_EQ(vegetablePlural(c.word), c.expected);
}

TEST(StoryGrammar, ShapePluralOfEveryShape) {
  const WordCase cases[] = {{"square", "squares"},     {"cube", "cubes"},
                            {"triangle", "triangles"}, {"rectangle", "rectangles"},
                            {"octagon", "octagons"},   {"hexagon", "hexagons"},
                            {"pentagon", "pentagons"}};
  for (const WordCase& c : cases) EXPECT_EQ(shapePlural(c.word), c.expected);
}

TEST(StoryGrammar, ArticleForEveryColorShadeAndShape) {
  const WordCase cases[] = {// Colours.
                            {"orange", "an"},
                            {"purple", "a"},
                            {"green", "a"},
                            {"blue", "a"},
                            {"violet", "a"},
                            {"yellow", "a"},
                            {"red", "a"},
                            // Shades.
                            {"beige", "a"},
                            {"silver", "a"},
                            {"gold", "a"},
                            {"rainbow", "a"},
                            {"pink", "a"},
                            {"indigo", "an"},
                            {"clear", "a"},
                            // Shapes.
                            {"square", "a"},
                            {"cube", "a"},
                            {"triangle", "a"},
                            {"rectangle", "a"},
                            {"octagon", "an"},
                            {"hexagon", "a"},
                            {"pentagon", "a"}};
  for (const WordCase& c : cases) {
    EXPECT_EQ(articleFor(c.word), c.expected) << c.word;
  }
}

TEST(StoryGrammar, CandyTitleOfEveryCandy) {
  const WordCase cases[] = {{"chocolate", "Chocolate"},
                            {"licorice", "Licorice"},
                            {"peanut", "Peanut"},
                            {"taffy", "Taffy"},
                            {"strawberry", "Strawberry"},
                            {"vanilla", "Vanilla"},
                            {"mint", "Mint"}};
  for (const WordCase& c : cases) EXPECT_EQ(candyTitle(c.word), c.expected);
}

TEST(StoryGrammar, CandyTitleChangesOnlyALowerCaseFirstLetter) {
  const WordCase cases[] = {{"Mint", "Mint"},
                            {"a", "A"},
                            {"z", "Z"},
                            {"mINT", "MINT"},
                            {"7up", "7up"},
                            {"`tick", "`tick"},
                            {"{x", "{x"},
                            {"\xe9"
                             "clair",
                             "\xe9"
                             "clair"},
                            {"", ""}};
  for (const WordCase& c : cases) EXPECT_EQ(candyTitle(c.word), c.expected);
}

// ---------------------------------------------------------------------------
// The story line buffer.

TEST(StoryBuffer, ResetBlanksLines1To40AndKeeps41To52) {
  StoryBuffer buffer;
  for (int n = 1; n <= StoryBuffer::kLineCount; ++n) {
    buffer.line(n) = "old line " + std::to_string(n);
  }
  resetStoryBuffer(buffer);
  for (int n = 1; n <= 40; ++n) EXPECT_EQ(buffer.line(n), " ") << "line " << n;
  for (int n = 41; n <= 52; ++n) {
    EXPECT_EQ(buffer.line(n), "old line " + std::to_string(n)) << "line " << n;
  }
}

TEST(StoryBuffer, LineNumbersOutside1To52AreRejected) {
  StoryBuffer buffer;
  const StoryBuffer& constBuffer = buffer;
  for (int n : {-1, 0, 53, 1000}) {
    EXPECT_THROW(buffer.line(n), std::out_of_range) << n;
    EXPECT_THROW(constBuffer.line(n), std::out_of_range) << n;
  }
  EXPECT_NO_THROW(buffer.line(1));
  EXPECT_NO_THROW(buffer.line(52));
}

// ---------------------------------------------------------------------------
// Template expansion and composition.

TEST(Composition, ExpandsEverySlotForm) {
  const Profile profile =
      makeProfile("Mary", "Tom", "orange", "tomato", "indigo", "radish", "peanut", "octagon");
  const WordCase cases[] = {
      {"{Name}", "Mary"},
      {"{Friend}", "Tom"},
      {"{Color}", "orange"},
      {"{Fruit}", "tomato"},
      {"{Shade}", "indigo"},
      {"{Vegetable}", "radish"},
      {"{Candy}", "peanut"},
      {"{Shape}", "octagon"},
      {"{CandyTitle}", "Peanut"},
      {"{Fruit+s}", "tomatoes"},
      {"{Vegetable+s}", "radishes"},
      {"{Shape+s}", "octagons"},
      {"{a Color}", "an orange"},
      {"{a Shade}", "an indigo"},
      {"{a Shape}", "an octagon"},
      // Fixed text is copied as it stands, blanks included.
      {"", ""},
      {" ", " "},
      {"   No slots here.  ", "   No slots here.  "},
      {"{Name}{Friend}", "MaryTom"},
      {"  \"{Name}'s {Candy} candy,\" ", "  \"Mary's peanut candy,\" "},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(expandTemplate(c.word, profile), c.expected) << c.word;
  }
}

TEST(Composition, ArticleSlotsTakeAWithOtherWords) {
  const Profile profile =
      makeProfile("Mary", "Tom", "red", "pear", "gold", "onion", "mint", "hexagon");
  EXPECT_EQ(expandTemplate("{a Color} {a Shade} {a Shape}", profile), "a red a gold a hexagon");
}

TEST(Composition, FaultyTemplatesAreRejected) {
  const char* faulty[] = {"{name}", "{Fruit+es}", "{an Color}", "{a Fruit}", "{ Name}",
                          "{}",     "text {Name", "text Name}", "{Na{me}}",  "{Candy-title}"};
  for (const char* text : faulty) {
    EXPECT_THROW(expandTemplate(text, maryAndTom()), std::logic_error) << text;
  }
}

TEST(Composition, TitleColumnCentresTheTitleRoundingDown) {
  const std::pair<std::size_t, int> cases[] = {{19, 30}, {21, 29}, {23, 28}, {24, 28}, {25, 27},
                                               {26, 27}, {28, 26}, {39, 20}, {43, 18}, {80, 0}};
  for (const auto& [length, column] : cases) {
    EXPECT_EQ(titleColumnFor(length), column) << length;
  }
}

TEST(Composition, WritesTitleBodyAndLeavesUnwrittenLinesAlone) {
  const StoryText tiny{"Menu title",
                       "{Name} and {Friend}",
                       5,
                       {2, 0, 0},
                       {},
                       {" ", "   {Name} saw {a Shape}.", kUnwritten, "{Fruit+s} everywhere"}};
  StoryBuffer buffer;
  for (int n = 1; n <= StoryBuffer::kLineCount; ++n) buffer.line(n) = "old";
  const Profile profile =
      makeProfile("Mary", "Tom", "blue", "tomato", "pink", "celery", "mint", "octagon");

  composeStory(tiny, profile, buffer);

  EXPECT_EQ(buffer.line(1), "Mary and Tom");
  EXPECT_EQ(buffer.titleColumn, 34);
  EXPECT_EQ(buffer.line(2), " ");
  EXPECT_EQ(buffer.line(3), "   Mary saw an octagon.");
  EXPECT_EQ(buffer.line(4), "old");
  EXPECT_EQ(buffer.line(5), "tomatoes everywhere");
  EXPECT_EQ(buffer.line(6), "old");
}

TEST(Composition, StoryWhoseBodyDoesNotMatchItsLastLineIsRejected) {
  StoryBuffer buffer;
  const StoryText tooShort{"Menu title", "Title", 4, {2, 0, 0}, {}, {" ", "   Text."}};
  const StoryText tooLong{"Menu title", "Title", 53,
                          {2, 0, 0},    {},      std::vector<const char*>(52, " ")};
  EXPECT_THROW(composeStory(tooShort, maryAndTom(), buffer), std::logic_error);
  EXPECT_THROW(composeStory(tooLong, maryAndTom(), buffer), std::logic_error);
}

TEST(Composition, MenuKeysChooseTheStoriesInMenuOrder) {
  const StoryText* expected[] = {&kMonsterStory, &kParkStory, &kRaceTrackStory, &kAdventureStory,
                                 &kCandyFactoryStory};
  ASSERT_EQ(kStoryCount, 5);
  for (int key = 1; key <= kStoryCount; ++key) {
    EXPECT_EQ(&storyForMenuKey(key), expected[key - 1]) << key;
  }
  for (int key : {0, 6, -1}) {
    EXPECT_THROW(storyForMenuKey(key), std::out_of_range) << key;
  }
}

struct TitleCase {
  int menuKey;
  Profile profile;
  const char* title;
  int column;
};

TEST(Composition, TitlesAndTitleColumnsOfTheStories) {
  const std::string longName = "Maximilian";
  const std::string longFriend = "Evangeline";
  const TitleCase cases[] = {
      {1, makeProfile(longName, longFriend, "red", "pear", "gold", "onion", "mint", "cube"),
       "Maximilian Meets the Evangeline Monster", 20},
      {1, maryAndTom(), "Mary Meets the Tom Monster", 27},
      {2, makeProfile(longName, "Al", "red", "pear", "gold", "onion", "mint", "cube"),
       "Maximilian's Day At The Park", 26},
      {3, maryAndTom(), "A Day At The Race Track", 28},
      {4, maryAndTom(), "The Great Adventure", 30},
      {5, makeProfile(longName, longFriend, "red", "pear", "gold", "onion", "strawberry", "cube"),
       "Maximilian And The Strawberry Candy Factory", 18},
      {5, makeProfile("Mary", "Tom", "red", "pear", "gold", "onion", "peanut", "cube"),
       "Mary And The Peanut Candy Factory", 23},
  };
  for (const TitleCase& c : cases) {
    const StoryText& story = storyForMenuKey(c.menuKey);
    if (isPlaceholder(story)) continue;
    StoryBuffer buffer;
    composeStory(story, c.profile, buffer);
    EXPECT_EQ(buffer.line(1), c.title);
    EXPECT_EQ(buffer.titleColumn, c.column) << c.title;
  }
}

TEST(Composition, LinesPast40KeepAnEarlierStoryAfterTheReset) {
  if (isPlaceholder(kCandyFactoryStory)) GTEST_SKIP() << "Candy factory story not written yet";
  StoryBuffer buffer;
  resetStoryBuffer(buffer);
  composeStory(kCandyFactoryStory, maryAndTom(), buffer);
  const StoryBuffer afterCandyFactory = buffer;

  resetStoryBuffer(buffer);
  composeStory(kMonsterStory, maryAndTom(), buffer);

  for (int n = 33; n <= 40; ++n) EXPECT_EQ(buffer.line(n), " ") << "line " << n;
  for (int n = 41; n <= 52; ++n) {
    EXPECT_EQ(buffer.line(n), afterCandyFactory.line(n)) << "line " << n;
  }
}

// ---------------------------------------------------------------------------
// The Monster story's answer-dependent fragments.

std::string monsterLine(const Profile& profile, int number) {
  StoryBuffer buffer;
  resetStoryBuffer(buffer);
  composeStory(kMonsterStory, profile, buffer);
  return buffer.line(number);
}

Profile withFruit(const char* fruit) {
  Profile profile = maryAndTom();
  profile.fruit = fruit;
  return profile;
}

TEST(MonsterStory, FruitPluralEndsLines12And20) {
  struct Case {
    const char* fruit;
    const char* line12End;
    const char* line20End;
  };
  const Case cases[] = {
      {"tomato", "tomatoes.  I was only trying to stop you ", "tomatoes.\""},
      {"grape", "grapes.  I was only trying to stop you ", "grapes.\""},
      {"raisin", "raisins.  I was only trying to stop you ", "raisins.\""},
  };
  for (const Case& c : cases) {
    const std::string line12 = monsterLine(withFruit(c.fruit), 12);
    const std::string line20 = monsterLine(withFruit(c.fruit), 20);
    EXPECT_TRUE(endsWith(line12, c.line12End)) << line12;
    EXPECT_TRUE(endsWith(line20, c.line20End)) << line20;
  }
}

TEST(MonsterStory, Line8KeepsTheFixedArticleBeforeTheFruit) {
  EXPECT_NE(monsterLine(withFruit("apple"), 8).find("It's a apple monster!"), std::string::npos);
  EXPECT_NE(monsterLine(withFruit("pear"), 8).find("It's a pear monster!"), std::string::npos);
}

TEST(MonsterStory, Lines10And25StayAsTheResetLeftThem) {
  StoryBuffer buffer;
  for (int n = 1; n <= StoryBuffer::kLineCount; ++n) buffer.line(n) = "menu text";

  composeStory(kMonsterStory, maryAndTom(), buffer);
  EXPECT_EQ(buffer.line(10), "menu text");
  EXPECT_EQ(buffer.line(25), "menu text");

  resetStoryBuffer(buffer);
  composeStory(kMonsterStory, maryAndTom(), buffer);
  EXPECT_EQ(buffer.line(10), " ");
  EXPECT_EQ(buffer.line(21), " ");
  EXPECT_EQ(buffer.line(25), " ");
}

TEST(MonsterStory, TitleLengthAndColumn) {
  struct Case {
    const char* name;
    const char* friendName;
    std::size_t length;
    int column;
  };
  const Case cases[] = {
      {"Maximilian", "Evangeline", 39, 20}, {"Mary", "Tom", 26, 27}, {"A", "B", 21, 29}};
  for (const Case& c : cases) {
    Profile profile = maryAndTom();
    profile.name = c.name;
    profile.friendName = c.friendName;
    StoryBuffer buffer;
    composeStory(kMonsterStory, profile, buffer);
    EXPECT_EQ(buffer.line(1), std::string(c.name) + " Meets the " + c.friendName + " Monster");
    EXPECT_EQ(buffer.line(1).size(), c.length);
    EXPECT_EQ(buffer.titleColumn, c.column) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Every story against its outline: line kinds, slots in order, the fixed
// fragments the grammar rules select, and the page split.

enum class Kind { Blank, Unwritten, Start, StartTwo, Continuation };
enum class Voice { Narration, Speech };

constexpr Kind kBlank = Kind::Blank;
constexpr Kind kUnwrittenLine = Kind::Unwritten;
constexpr Kind kStart = Kind::Start;
constexpr Kind kStartTwo = Kind::StartTwo;
constexpr Kind kCont = Kind::Continuation;
constexpr Voice kTold = Voice::Narration;
constexpr Voice kSaid = Voice::Speech;

// Slots as written in the templates: "Fruit+s" is a Fruit with its plural
// ending, "a Color" a Color with its article.
struct LineOutline {
  int line;
  Kind kind;
  Voice voice;
  std::vector<std::string> slots;
};

enum class Where { Anywhere, Begins, Ends, Whole };

struct Fragment {
  int line;
  Where where;
  const char* text;  // in template form
};

struct StoryOutline {
  const char* label;
  int menuKey;
  const char* title;
  int lastLine;
  std::array<int, 3> pageStarts;
  std::vector<int> extraPrintedBlankAfter;
  std::vector<LineOutline> lines;  // lines 2 to lastLine
  std::vector<Fragment> fragments;
};

const std::vector<StoryOutline>& storyOutlines() {
  static const std::vector<StoryOutline> outlines{
      {"Monster",
       1,
       "{Name} Meets the {Friend} Monster",
       32,
       {2, 22, 0},
       {},
       {
           {2, kBlank, kTold, {}},
           {3, kStart, kTold, {"Name"}},
           {4, kCont, kTold, {"Color", "Name"}},
           {5, kCont, kTold, {"Fruit"}},
           {6, kCont, kTold, {"Name"}},
           {7, kBlank, kTold, {}},
           {8, kStart, kSaid, {"Fruit", "Name"}},
           {9, kCont, kSaid, {"Candy"}},
           {10, kUnwrittenLine, kTold, {}},
           {11, kStart, kSaid, {"Friend", "Fruit"}},
           {12, kCont, kSaid, {"Fruit+s"}},
           {13, kCont, kSaid, {}},
           {14, kBlank, kTold, {}},
           {15, kStart, kSaid, {"Name"}},
           {16, kCont, kSaid, {"Color", "Fruit"}},
           {17, kCont, kSaid, {}},
           {18, kBlank, kTold, {}},
           {19, kStart, kSaid, {"Friend", "Shade"}},
           {20, kCont, kSaid, {"Fruit+s"}},
           {21, kBlank, kTold, {}},
           {22, kStart, kSaid, {}},
           {23, kCont, kSaid, {"Name", "Friend"}},
           {24, kCont, kTold, {"Fruit"}},
           {25, kUnwrittenLine, kTold, {}},
           {26, kStart, kSaid, {"Vegetable"}},
           {27, kCont, kSaid, {}},
           {28, kBlank, kTold, {}},
           {29, kStart, kSaid, {"Name"}},
           {30, kBlank, kTold, {}},
           {31, kStart, kSaid, {"Fruit", "Vegetable"}},
           {32, kCont, kSaid, {"Name"}},
       },
       {
           {4, Where::Begins, "{Color}"},
           {8, Where::Anywhere, "\"It's a {Fruit} monster!"},
           {11, Where::Anywhere, "{Friend}, the {Fruit} monster"},
           {12, Where::Ends, "{Fruit+s}.  I was only trying to stop you "},
           {20, Where::Ends, "{Fruit+s}.\""},
           {29, Where::Begins, "   \"Terrific,\" {Name} "},
       }},
      {"Park",
       2,
       "{Name}'s Day At The Park",
       38,
       {2, 22, 0},
       {21},
       {
           {2, kBlank, kTold, {}},
           {3, kStart, kTold, {"Name", "Color"}},
           {4, kCont, kTold, {}},
           {5, kCont, kTold, {"Name"}},
           {6, kCont, kTold, {"Shape"}},
           {7, kCont, kTold, {"Name", "a Shade"}},
           {8, kBlank, kTold, {}},
           {9, kStart, kSaid, {"Fruit", "Friend"}},
           {10, kCont, kSaid, {}},
           {11, kBlank, kTold, {}},
           {12, kStart, kSaid, {"Name"}},
           {13, kCont, kSaid, {}},
           {14, kBlank, kTold, {}},
           {15, kStart, kSaid, {"Friend"}},
           {16, kCont, kTold, {}},
           {17, kBlank, kTold, {}},
           {18, kStart, kSaid, {}},
           {19, kBlank, kTold, {}},
           {20, kStart, kTold, {"Friend", "Name", "Color"}},
           {21, kCont, kTold, {"Name"}},
           {22, kStart, kSaid, {"Candy", "Vegetable", "Name"}},
           {23, kCont, kSaid, {"Candy", "Fruit"}},
           {24, kBlank, kTold, {}},
           {25, kStart, kSaid, {"Friend"}},
           {26, kCont, kSaid, {}},
           {27, kBlank, kTold, {}},
           {28, kStart, kSaid, {"Vegetable"}},
           {29, kBlank, kTold, {}},
           {30, kStart, kSaid, {}},
           {31, kCont, kSaid, {}},
           {32, kBlank, kTold, {}},
           {33, kStart, kSaid, {"Name"}},
           {34, kCont, kTold, {"Shape"}},
           {35, kBlank, kTold, {}},
           {36, kStart, kSaid, {"Friend", "Name"}},
           {37, kCont, kSaid, {"a Shade"}},
           {38, kCont, kSaid, {"Friend", "a Shape"}},
       },
       {
           {7, Where::Anywhere, "{a Shade} colored alien."},
           {9, Where::Anywhere, "{Fruit}-looking creature said. "},
           {22, Where::Anywhere, " a {Candy}"},
           {23, Where::Begins, "\""},
           {37, Where::Anywhere, "{a Shade} colored"},
           {38, Where::Ends, "{Friend} who travels in {a Shape} spaceship?\""},
       }},
      {"Race track",
       3,
       "A Day At The Race Track",
       39,
       {2, 21, 0},
       {20},
       {
           {2, kBlank, kTold, {}},
           {3, kStart, kTold, {"Name"}},
           {4, kBlank, kTold, {}},
           {5, kStart, kSaid, {"Name"}},
           {6, kBlank, kTold, {}},
           {7, kStart, kTold, {"Name"}},
           {8, kCont, kTold, {"a Color", "Name"}},
           {9, kCont, kTold, {}},
           {10, kBlank, kTold, {}},
           {11, kStart, kSaid, {"Friend"}},
           {12, kCont, kSaid, {}},
           {13, kBlank, kTold, {}},
           {14, kStart, kSaid, {"Friend"}},
           {15, kCont, kSaid, {}},
           {16, kBlank, kTold, {}},
           {17, kStart, kSaid, {"Name"}},
           {18, kBlank, kTold, {}},
           {19, kStart, kTold, {"Name", "Shade"}},
           {20, kCont, kTold, {"Shape"}},
           {21, kStart, kSaid, {"Fruit", "Name"}},
           {22, kCont, kTold, {"Shade", "Fruit"}},
           {23, kBlank, kTold, {}},
           {24, kStart, kSaid, {"Shade", "Fruit", "Friend"}},
           {25, kCont, kSaid, {"a Color", "Vegetable"}},
           {26, kBlank, kTold, {}},
           {27, kStart, kSaid, {"Name"}},
           {28, kCont, kSaid, {}},
           {29, kBlank, kTold, {}},
           {30, kStart, kSaid, {}},
           {31, kBlank, kTold, {}},
           {32, kStartTwo, kTold, {"Friend"}},
           {33, kCont, kTold, {"Friend", "Name"}},
           {34, kCont, kTold, {}},
           {35, kBlank, kTold, {}},
           {36, kStart, kTold, {"Name"}},
           {37, kCont, kTold, {}},
           {38, kBlank, kTold, {}},
           {39, kStart, kSaid, {"Name", "Color"}},
       },
       {
           {8, Where::Begins, "of {a Color} car. {Name}"},
           {20, Where::Begins, "{Shape}"},
           {21, Where::Anywhere, "There's a {Fruit}"},
           {24, Where::Anywhere, "How did a {Shade}"},
           {25, Where::Whole, "{a Color} {Vegetable}, but not this.\""},
       }},
      {"Adventure",
       4,
       "The Great Adventure",
       41,
       {2, 22, 0},
       {21},
       {
           {2, kBlank, kTold, {}},
           {3, kStart, kTold, {"Name"}},
           {4, kCont, kTold, {"Color"}},
           {5, kCont, kTold, {"Name", "Shade"}},
           {6, kBlank, kTold, {}},
           {7, kStart, kSaid, {"Name"}},
           {8, kCont, kSaid, {}},
           {9, kCont, kSaid, {"Shade"}},
           {10, kBlank, kTold, {}},
           {11, kStart, kTold, {"Name"}},
           {12, kCont, kTold, {"Name"}},
           {13, kCont, kTold, {"Name"}},
           {14, kBlank, kTold, {}},
           {15, kStart, kSaid, {"Name"}},
           {16, kCont, kSaid, {}},
           {17, kBlank, kTold, {}},
           {18, kStart, kTold, {"Fruit"}},
           {19, kCont, kTold, {"Fruit+s", "Vegetable"}},
           {20, kCont, kTold, {"Name"}},
           {21, kCont, kTold, {"Color"}},
           {22, kStart, kTold, {"Candy", "Fruit+s", "Color", "Name"}},
           {23, kCont, kTold, {}},
           {24, kCont, kTold, {}},
           {25, kBlank, kTold, {}},
           {26, kStart, kSaid, {"Name"}},
           {27, kBlank, kTold, {}},
           {28, kStart, kSaid, {"Name"}},
           {29, kBlank, kTold, {}},
           {30, kStart, kSaid, {"Name"}},
           {31, kBlank, kTold, {}},
           {32, kStart, kSaid, {"Friend"}},
           {33, kCont, kSaid, {}},
           {34, kCont, kSaid, {}},
           {35, kBlank, kTold, {}},
           {36, kStart, kTold, {"Name"}},
           {37, kCont, kTold, {"Color", "Shade"}},
           {38, kCont, kTold, {"Name"}},
           {39, kCont, kTold, {"Friend"}},
           {40, kBlank, kTold, {}},
           {41, kStart, kTold, {"Name"}},
       },
       {
           {13, Where::Begins, "{Name}"},
           {19, Where::Anywhere, "{Fruit+s} on them. There were also some {Vegetable} plants"},
           {22, Where::Anywhere, "{Candy} {Fruit+s} and {Color} water, {Name} set out"},
           {38, Where::Begins, "{Name}"},
           {39, Where::Begins, "{Friend}"},
       }},
      {"Candy factory",
       5,
       "{Name} And The {CandyTitle} Candy Factory",
       52,
       {2, 23, 42},
       {22, 41},
       {
           {2, kBlank, kTold, {}},
           {3, kStart, kSaid, {"Name"}},
           {4, kCont, kSaid, {"Candy"}},
           {5, kBlank, kTold, {}},
           {6, kStart, kSaid, {"Candy", "Friend"}},
           {7, kBlank, kTold, {}},
           {8, kStartTwo, kSaid, {"Candy", "Shape+s"}},
           {9, kCont, kSaid, {"Name"}},
           {10, kCont, kSaid, {}},
           {11, kBlank, kTold, {}},
           {12, kStart, kTold, {"Candy"}},
           {13, kCont, kTold, {"Name", "Friend"}},
           {14, kCont, kTold, {"Color", "Candy"}},
           {15, kCont, kTold, {"Name", "Friend"}},
           {16, kCont, kTold, {"Candy", "Shape+s"}},
           {17, kBlank, kTold, {}},
           {18, kStart, kSaid, {}},
           {19, kCont, kSaid, {}},
           {20, kBlank, kTold, {}},
           {21, kStart, kSaid, {"Candy"}},
           {22, kCont, kTold, {"Name"}},
           {23, kStart, kSaid, {"Friend", "Shade", "Candy"}},
           {24, kCont, kSaid, {}},
           {25, kBlank, kTold, {}},
           {26, kStart, kSaid, {"Color"}},
           {27, kCont, kSaid, {}},
           {28, kBlank, kTold, {}},
           {29, kStart, kTold, {"Name", "Friend", "Color"}},
           {30, kCont, kTold, {"Shade", "Candy"}},
           {31, kCont, kTold, {"Name"}},
           {32, kCont, kTold, {}},
           {33, kBlank, kTold, {}},
           {34, kStart, kSaid, {"Name", "Friend"}},
           {35, kBlank, kTold, {}},
           {36, kStart, kSaid, {"Friend"}},
           {37, kCont, kSaid, {}},
           {38, kBlank, kTold, {}},
           {39, kStart, kSaid, {"Fruit+s", "Vegetable+s"}},
           {40, kCont, kTold, {"Name", "Shade", "Candy", "Shape+s"}},
           {41, kCont, kSaid, {}},
           {42, kStart, kSaid, {}},
           {43, kCont, kSaid, {"Name", "Friend", "Shade", "Candy", "Shape+s"}},
           {44, kCont, kSaid, {}},
           {45, kBlank, kTold, {}},
           {46, kStart, kTold, {"Name", "Shade", "Candy", "Shape+s"}},
           {47, kCont, kTold, {}},
           {48, kBlank, kTold, {}},
           {49, kStart, kSaid, {}},
           {50, kCont, kSaid, {"Name"}},
           {51, kBlank, kTold, {}},
           {52, kStart, kTold, {"Name"}},
       },
       {
           {4, Where::Begins, "{Candy} candy factory!"},
           {13, Where::Begins, "{Name} and {Friend}"},
           {21, Where::Ends, "\""},
           {22, Where::Begins, "{Name}"},
           {27, Where::Begins, "\""},
           {31, Where::Anywhere, "{Name}'s"},
           {39, Where::Ends, "{Fruit+s} and {Vegetable+s} from now on.\""},
           {40, Where::Begins, "{Name}"},
           {41, Where::Begins, "\""},
           {43, Where::Begins, "{Name} and {Friend}"},
       }},
  };
  return outlines;
}

// Failure messages name the story rather than dump the table's bytes.
void PrintTo(const StoryOutline& outline, std::ostream* os) { *os << outline.label << " story"; }

// The slot names of a template, in order, as written between the braces.
std::vector<std::string> slotsOf(std::string_view text) {
  std::vector<std::string> slots;
  std::size_t open = text.find('{');
  while (open != std::string_view::npos) {
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) {
      slots.emplace_back("<unclosed>");
      break;
    }
    slots.emplace_back(text.substr(open + 1, close - open - 1));
    open = text.find('{', close);
  }
  return slots;
}

// Why a composed or template line does not have its kind; null when it has.
const char* kindFault(Kind kind, std::string_view text) {
  switch (kind) {
    case Kind::Blank:
    case Kind::Unwritten:
      return allSpaces(text) ? nullptr : "a blank line holds only spaces";
    case Kind::Start:
      return text.size() > 3 && text.substr(0, 3) == "   " && text[3] != ' '
                 ? nullptr
                 : "a paragraph start is indented by exactly three spaces";
    case Kind::StartTwo:
      return text.size() > 2 && text.substr(0, 2) == "  " && text[2] != ' '
                 ? nullptr
                 : "this paragraph start is indented by exactly two spaces";
    case Kind::Continuation:
      return !text.empty() && text[0] != ' ' ? nullptr : "a continuation line starts with a word";
  }
  return "unknown kind";
}

bool isParagraphStart(Kind kind) { return kind == Kind::Start || kind == Kind::StartTwo; }

bool fragmentHolds(const Fragment& fragment, std::string_view text) {
  switch (fragment.where) {
    case Where::Anywhere:
      return text.find(fragment.text) != std::string_view::npos;
    case Where::Begins:
      return text.substr(0, std::string_view(fragment.text).size()) == fragment.text;
    case Where::Ends:
      return endsWith(text, fragment.text);
    case Where::Whole:
      return text == fragment.text;
  }
  return false;
}

class StoryOutlineTest : public ::testing::TestWithParam<StoryOutline> {
 protected:
  void SetUp() override {
    if (isPlaceholder(story())) {
      GTEST_SKIP() << GetParam().label << " story not written yet";
    }
  }
  const StoryText& story() const { return storyForMenuKey(GetParam().menuKey); }
};

TEST_P(StoryOutlineTest, TitleLineCountAndPages) {
  const StoryOutline& outline = GetParam();
  EXPECT_EQ(story().title, outline.title);
  EXPECT_EQ(story().lastLine, outline.lastLine);
  EXPECT_EQ(story().pageStarts, outline.pageStarts);
  EXPECT_EQ(story().extraPrintedBlankAfter, outline.extraPrintedBlankAfter);
  EXPECT_EQ(story().body.size(), static_cast<std::size_t>(outline.lastLine - 1));
}

TEST_P(StoryOutlineTest, EveryLineHasItsKindAndSlots) {
  const StoryOutline& outline = GetParam();
  ASSERT_EQ(outline.lines.size(), static_cast<std::size_t>(outline.lastLine - 1))
      << "outline table incomplete";
  ASSERT_EQ(story().body.size(), outline.lines.size());
  for (std::size_t i = 0; i < outline.lines.size(); ++i) {
    const LineOutline& expected = outline.lines[i];
    ASSERT_EQ(expected.line, static_cast<int>(i) + 2) << "outline table out of order";
    const char* text = story().body[i];
    SCOPED_TRACE(testing::Message() << outline.label << " line " << expected.line << ": "
                                    << (text == kUnwritten ? "(unwritten)" : text));
    if (expected.kind == Kind::Unwritten) {
      EXPECT_EQ(text, kUnwritten);
      continue;
    }
    ASSERT_NE(text, kUnwritten);
    if (const char* fault = kindFault(expected.kind, text)) ADD_FAILURE() << fault;
    EXPECT_EQ(slotsOf(text), expected.slots);
    const bool hasQuote = std::string_view(text).find('"') != std::string_view::npos;
    if (expected.voice == Voice::Narration) {
      EXPECT_FALSE(hasQuote) << "a line without speech has no quotes";
    } else if (isParagraphStart(expected.kind)) {
      EXPECT_TRUE(hasQuote) << "a speech paragraph opens its quote on its first line";
    }
  }
}

TEST_P(StoryOutlineTest, EverySpeechClosesWithinItsParagraph) {
  const StoryOutline& outline = GetParam();
  int quotes = 0;
  int paragraphStart = 0;
  auto closeParagraph = [&] {
    EXPECT_EQ(quotes % 2, 0) << outline.label << " paragraph from line " << paragraphStart
                             << " leaves a quote open";
    quotes = 0;
  };
  for (std::size_t i = 0; i < story().body.size() && i < outline.lines.size(); ++i) {
    const Kind kind = outline.lines[i].kind;
    if (kind == Kind::Blank || kind == Kind::Unwritten || isParagraphStart(kind)) {
      closeParagraph();
      paragraphStart = outline.lines[i].line;
    }
    if (const char* text = story().body[i]) {
      const std::string_view line(text);
      quotes += static_cast<int>(std::count(line.begin(), line.end(), '"'));
    }
  }
  closeParagraph();
}

TEST_P(StoryOutlineTest, PagesAfterTheFirstOpenWithAParagraph) {
  const StoryOutline& outline = GetParam();
  for (std::size_t page = 1; page < outline.pageStarts.size(); ++page) {
    const int first = outline.pageStarts[page];
    if (first == 0) continue;
    const LineOutline& line = outline.lines[static_cast<std::size_t>(first - 2)];
    EXPECT_TRUE(isParagraphStart(line.kind)) << "page " << page + 1;
  }
}

TEST_P(StoryOutlineTest, FixedFragmentsStandAsGiven) {
  const StoryOutline& outline = GetParam();
  for (const Fragment& fragment : outline.fragments) {
    const char* text = story().body[static_cast<std::size_t>(fragment.line - 2)];
    ASSERT_NE(text, kUnwritten) << "line " << fragment.line;
    EXPECT_TRUE(fragmentHolds(fragment, text))
        << outline.label << " line " << fragment.line << " should hold \"" << fragment.text
        << "\" but reads \"" << text << "\"";
  }
}

// ---------------------------------------------------------------------------
// Every story composed for every combination of the six picks, with the
// longest and the shortest names.

// The longest a story line may be. The printer ends a line right after its
// 80th character, so an 80-character line would print as that line and an
// empty one, splitting its paragraph on paper.
constexpr std::size_t kLongestStoryLine = 79;

std::string expectedTitle(int menuKey, const Profile& p) {
  switch (menuKey) {
    case 1:
      return p.name + " Meets the " + p.friendName + " Monster";
    case 2:
      return p.name + "'s Day At The Park";
    case 3:
      return "A Day At The Race Track";
    case 4:
      return "The Great Adventure";
    case 5: {
      std::string candy = p.candy;
      candy[0] = static_cast<char>(candy[0] - 'a' + 'A');
      return p.name + " And The " + candy + " Candy Factory";
    }
  }
  return "";
}

std::string describe(const Profile& p) {
  return p.name + "/" + p.friendName + "/" + p.color + "/" + p.fruit + "/" + p.shade + "/" +
         p.vegetable + "/" + p.candy + "/" + p.shape;
}

TEST_P(StoryOutlineTest, EveryProfileComposesWithinTheRules) {
  const StoryOutline& outline = GetParam();
  ASSERT_EQ(outline.lines.size(), static_cast<std::size_t>(outline.lastLine - 1));
  constexpr int kCombinations = 7 * 7 * 7 * 7 * 7 * 7;
  const std::pair<const char*, const char*> namePairs[] = {{"Maximilian", "Evangeline"},
                                                           {"Q", "Z"}};
  StoryBuffer buffer;
  // Whatever a story fails to write shows up as this, which fits no kind.
  for (int n = 1; n <= StoryBuffer::kLineCount; ++n) buffer.line(n) = "#";

  Profile profile;
  int compositions = 0;
  for (const auto& [name, friendName] : namePairs) {
    profile.name = name;
    profile.friendName = friendName;
    for (int combination = 0; combination < kCombinations; ++combination) {
      int digits = combination;
      // Every word of every picker, as the pickers store them.
      auto pick = [&digits](const LetterPicker& picker) {
        const char* word = picker.choices[static_cast<std::size_t>(digits % 7)].word;
        digits /= 7;
        return word;
      };
      profile.color = pick(kColorPicker);
      profile.fruit = pick(kFruitPicker);
      profile.shade = pick(kShadePicker);
      profile.vegetable = pick(kVegetablePicker);
      profile.candy = pick(kCandyPicker);
      profile.shape = pick(kShapePicker);

      resetStoryBuffer(buffer);
      composeStory(story(), profile, buffer);
      ++compositions;

      const std::string& title = buffer.line(1);
      if (title != expectedTitle(outline.menuKey, profile)) {
        FAIL() << outline.label << " title \"" << title << "\" for " << describe(profile);
      }
      const int column = (80 - static_cast<int>(title.size())) / 2;
      if (buffer.titleColumn != column || column < 18) {
        FAIL() << outline.label << " title column " << buffer.titleColumn << " for \"" << title
               << "\"";
      }
      for (const LineOutline& expected : outline.lines) {
        const std::string& text = buffer.line(expected.line);
        const char* fault = text.size() > kLongestStoryLine ? "longer than 79 characters"
                                                            : kindFault(expected.kind, text);
        if (fault != nullptr) {
          FAIL() << outline.label << " line " << expected.line << " (" << text.size()
                 << " characters): " << fault << "\n\"" << text << "\"\nfor " << describe(profile);
        }
      }
    }
  }
  EXPECT_EQ(compositions, 2 * kCombinations);
}

std::string outlineName(const testing::TestParamInfo<StoryOutline>& info) {
  std::string name;
  for (const char* c = info.param.label; *c != '\0'; ++c) {
    if (*c != ' ') name += *c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Story, StoryOutlineTest, testing::ValuesIn(storyOutlines()), outlineName);

}  // namespace
}  // namespace story
