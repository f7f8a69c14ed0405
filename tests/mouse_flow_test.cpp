// SPDX-License-Identifier: MIT
// Clicks on what the screens name, through the scripted machine: each acts
// as the key it names, and a click elsewhere does nothing.
#include <gtest/gtest.h>

#include "catalogue_test_support.h"
#include "console/input_event.h"
#include "story/story_program.h"

namespace {

using console::Frame;
using console::KeyCode;
using console::MouseEvent;
using Keys = std::vector<KeyCode>;
using Script = std::vector<console::InputEvent>;

// A press and release on one cell.
Script click(int row, int column) {
  return {MouseEvent{MouseEvent::Kind::kPress, row, column},
          MouseEvent{MouseEvent::Kind::kRelease, row, column}};
}

Script wheelDown(int row, int column) {
  return {MouseEvent{MouseEvent::Kind::kWheelDown, row, column}};
}

Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Script operator+(Script a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Where `text` starts on `row` of the frame (1-based), or 0.
int columnOf(const Frame& frame, int row, std::string_view text) {
  const std::size_t at = console::rowText(frame, row).find(text);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Runs fablewick on the script; the frames it showed.
std::vector<Frame> runFablewick(const Script& script) {
  console::ScriptedBackend backend;
  backend.addInput(script);
  console::Console console(backend);
  try {
    story::runFablewick(console);
  } catch (const console::InputClosed&) {
  }
  return backend.snapshots();
}

bool shows(const Frame& frame, std::string_view text) {
  for (int row = 1; row <= console::kRows; ++row) {
    if (console::rowText(frame, row).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(MouseFlow, FablewickAnswersClicksOnTitlePickersMenuKeyBarAndPrompt) {
  // The title screen anywhere; names typed; each picker's word by a click.
  Script keys =
      click(3, 70) + console::typed("mary") + Keys{"\r"} + console::typed("tom") + Keys{"\r"};
  std::vector<Frame> shots = runFablewick(keys);
  ASSERT_TRUE(shows(shots.back(), "Pick one of the colors"));
  const int orange = columnOf(shots.back(), 11, "Orange");
  ASSERT_GT(orange, 0) << console::rowText(shots.back(), 11);
  keys = keys + click(11, orange + 3) + console::typed("bgpcs");
  shots = runFablewick(keys);
  ASSERT_TRUE(shows(shots.back(), "Enter your story choice")) << "a click picked Orange";

  // A click beside the menu changes nothing; one on a title opens it.
  const int title = columnOf(shots.back(), 10, "2 - ");
  ASSERT_GT(title, 0);
  const std::vector<Frame> stray = runFablewick(keys + click(20, 5));
  EXPECT_EQ(stray.size(), shots.size()) << "the stray click was no key";
  EXPECT_EQ(stray.back(), shots.back());
  keys = keys + click(20, 5) + click(10, title + 6);
  shots = runFablewick(keys);
  ASSERT_TRUE(shows(shots.back(), "PgDn - Next Page")) << console::rowText(shots.back(), 24);

  // The wheel turns the page; "F1 - Print" opens the print prompt, whose
  // "ESC to cancel" goes back; "ESC - Menu" leaves.
  keys = keys + wheelDown(12, 40);
  shots = runFablewick(keys);
  ASSERT_TRUE(shows(shots.back(), "PgUp - Previous Page"));
  const int print = columnOf(shots.back(), 24, "F1 - Print");
  keys = keys + click(24, print + 1);
  shots = runFablewick(keys);
  ASSERT_TRUE(shows(shots.back(), "Press any key when the printer is ready"));
  const int cancel = columnOf(shots.back(), 12, "ESC to cancel");
  keys = keys + click(12, cancel + 4);
  shots = runFablewick(keys);
  ASSERT_TRUE(shows(shots.back(), "PgUp - Previous Page")) << "back on page 2, nothing printed";
  keys = keys + click(24, columnOf(shots.back(), 24, "ESC - Menu"));
  shots = runFablewick(keys);
  EXPECT_TRUE(shows(shots.back(), "Enter your story choice"));
}

TEST(MouseFlow, TallybookAnswersClicksOnMenuProductsFooterAndPrompts) {
  using catalogue::test::TallyRun;
  TallyRun menu;
  menu.start();
  int teachersRow = 0;
  for (int row = 1; row <= console::kRows && teachersRow == 0; ++row) {
    if (columnOf(menu.last(), row, "2 - ") > 0) teachersRow = row;
  }
  ASSERT_GT(teachersRow, 0);
  const Script teachers = click(teachersRow, columnOf(menu.last(), teachersRow, "2 - ") + 5);
  TallyRun first;
  first.backend.addInput(teachers);
  first.start();
  ASSERT_TRUE(shows(first.last(), "Programs for Teachers"));

  // A click on another product's title takes the highlight there, and
  // what is typed next is its quantity.
  const catalogue::ProductSlot& third = first.state.product(13);
  TallyRun run;
  run.backend.addInput(teachers + click(third.screenRow, third.screenColumn + 2) +
                       console::typed("2"));
  run.start();
  EXPECT_EQ(run.state.currentProduct, 13);
  EXPECT_EQ(run.state.product(13).quantity, 2.0f);
  EXPECT_EQ(run.state.product(first.state.currentProduct).quantity, 0.0f);

  // The wheel moves the highlight; F2 in the footer opens the description,
  // "ESC to return" closes it, "ESC - exit" leaves for the menu.
  const int f2 = columnOf(run.last(), 25, "F2 - Description");
  TallyRun more;
  more.backend.addInput(teachers + wheelDown(10, 10) + click(25, f2 + 1) + click(25, 3) +
                        click(25, 2));
  more.start();
  EXPECT_EQ(more.state.currentProduct, first.state.currentProduct + 2)
      << "one row down (two products a row)";
  EXPECT_TRUE(shows(more.last(), "Enter your choice")) << "back on the main menu";
  bool sawDescription = false;
  for (const Frame& frame : more.backend.snapshots()) {
    sawDescription = sawDescription || shows(frame, "ESC to return");
  }
  EXPECT_TRUE(sawDescription);
}

}  // namespace
