// SPDX-License-Identifier: MIT
// The line editor, the date, whole numbers and the keyboard wait.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/scripted_backend.h"

namespace console {
namespace {

std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const KeyCode kEnter = ordinaryKey(ascii::kEnter);
const KeyCode kBackspace = ordinaryKey(ascii::kBackspace);
const KeyCode kEscape = ordinaryKey(ascii::kEscape);

TEST(LineEditor, EchoesInTheCurrentColoursAndEndsOnTheNextRow) {
  ScriptedBackend backend(typed("Ann Lee") + std::vector<KeyCode>{kEnter});
  Console console(backend);
  console.setColours(7, 1);
  console.locate(5, 15);
  EXPECT_EQ(console.readLine(), "Ann Lee");
  EXPECT_EQ(textAt(backend.lastFrame(), 5, 15, 7), "Ann Lee");
  EXPECT_EQ(backend.lastFrame().at(5, 15), (Cell{'A', 7, 1}));
  EXPECT_TRUE(backend.lastFrame().cursorVisible);
  EXPECT_EQ(console.screen().cursorRow(), 6);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  EXPECT_FALSE(console.screen().frame().cursorVisible);
}

TEST(LineEditor, TheCursorGoesAgainWhenTheInputClosesMidLine) {
  ScriptedBackend backend(typed("An"));
  Console console(backend);
  EXPECT_THROW(console.readLine(), InputClosed);
  EXPECT_TRUE(backend.lastFrame().cursorVisible);
  EXPECT_FALSE(console.screen().frame().cursorVisible);
}

TEST(LineEditor, EditingKeys) {
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    std::string line;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"enter at once", {kEnter}, "", "    "},
      {"backspace", typed("abc") + std::vector<KeyCode>{kBackspace, kEnter}, "ab", "ab  "},
      {"backspace on empty", std::vector<KeyCode>{kBackspace} + typed("x\r"), "x", "x   "},
      {"escape erases and reading goes on",
       typed("abc") + std::vector<KeyCode>{kEscape} + typed("de\r"), "de", "de  "},
      {"extended keys and control codes ignored",
       std::vector<KeyCode>{extendedKey(scan::kF1), extendedKey(scan::kLeft), ordinaryKey(9)} +
           typed("q\r"),
       "q", "q   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedBackend backend(c.keys);
    Console console(backend);
    console.locate(3, 1);
    EXPECT_EQ(console.readLine(), c.line);
    EXPECT_EQ(textAt(console.screen().frame(), 3, 1, 4), c.shown);
  }
}

TEST(LineEditor, RefusesPast255CharactersWithABeep) {
  ScriptedBackend backend(typed(std::string(260, 'k')) + std::vector<KeyCode>{kEnter});
  Console console(backend);
  console.locate(1, 1);
  EXPECT_EQ(console.readLine(), std::string(255, 'k'));
  EXPECT_EQ(backend.beeps(), 5);
}

TEST(LineEditor, BackspaceRubsOutAcrossARowBoundary) {
  ScriptedBackend backend(typed("12345") + std::vector<KeyCode>{kBackspace, kBackspace, kEnter});
  Console console(backend);
  console.locate(2, 78);
  EXPECT_EQ(console.readLine(), "123");
  EXPECT_EQ(textAt(console.screen().frame(), 2, 78, 3), "123");
  EXPECT_EQ(textAt(console.screen().frame(), 3, 1, 2), "  ");
}

TEST(Keyboard, WaitShowsTheFrameAndUnwindsWhenTheScriptEnds) {
  ScriptedBackend backend({extendedKey(scan::kF1)});
  Console console(backend);
  console.print("hi");
  const KeyCode key = console.waitKey();
  EXPECT_EQ(key, std::string("\0\x3b", 2));
  EXPECT_EQ(firstCode(key), 0);
  EXPECT_EQ(lastCode(key), 59);
  EXPECT_EQ(backend.snapshots().size(), 1u);
  EXPECT_EQ(textAt(backend.snapshots()[0], 1, 1, 2), "hi");
  EXPECT_EQ(console.pollKey(), "");
  EXPECT_THROW(console.waitKey(), InputClosed);
}

TEST(Date, MonthDayYearWithLeadingZeros) {
  EXPECT_EQ(formatDate({1997, 3, 7}), "03-07-1997");
  EXPECT_EQ(formatDate({2001, 1, 1}), "01-01-2001");
  EXPECT_EQ(formatDate({2026, 12, 31}), "12-31-2026");
  ScriptedBackend backend({}, {2001, 1, 1});
  Console console(backend);
  EXPECT_EQ(console.today(), "01-01-2001");
}

TEST(WholeNumbers, RoundHalfToEvenAndFloorForCentring) {
  const std::pair<float, int> rounding[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {-0.5f, 0},
                                            {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}, {27.0f, 27}};
  for (const auto& [value, expected] : rounding) {
    SCOPED_TRACE(value);
    EXPECT_EQ(toWholeNumber(value), expected);
  }
  EXPECT_EQ(floorToInt(54.0f / 2.0f), 27);
  EXPECT_EQ(floorToInt(57.0f / 2.0f), 28);
  EXPECT_EQ(floorToInt(-0.5f), -1);
  EXPECT_THROW(toWholeNumber(1e20f), Failure);
}

}  // namespace
}  // namespace console
