// SPDX-License-Identifier: MIT
// The same PC colours whatever the terminal: the 16 standard colours on an
// 8- or 16-colour terminal, the nearest entries of the 256-colour palette
// where terminfo announces 256 colours, the exact VGA ones where 24-bit
// colour is announced; and attributes instead where there are no colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output_checks.h"
#include "pc_colours.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "screen_reach.h"

namespace e2e {
namespace {

using namespace pc;

struct Cells {
  int row;
  int column;
  int length;
  int foreground;
  int background;
};

struct ColourCase {
  Where where;
  std::vector<Cells> cells;
};

const std::vector<ColourCase> kScreens = {
    {Where::FablewickTitle,
     {{9, 25, 30, kLightGrey, kBlack},
      {10, 35, 9, kGreen, kBlack},
      {12, 39, 2, kBrown, kBlack},
      {14, 33, 4, kCyan, kBlack},
      {25, 29, 22, kBrown, kBlack}}},
    {Where::FablewickName,
     {{1, 35, 9, kBrown, kBlue},
      {2, 35, 10, kGreen, kBlue},
      {5, 1, 80, kLightGrey, kBlue},
      {9, 1, 25, kLightGrey, kBlue},
      {24, 1, 10, kRed, kBlue}}},
    {Where::FablewickMenu, {{5, 17, 46, kLightRed, kBlue}, {9, 25, 30, kLightGrey, kBlue}}},
    {Where::TallybookCategory,
     {{1, 26, 28, kCyan, kBlue},
      {3, 29, 21, kLightRed, kBlue},
      {5, 36, 3, kBlue, kLightGrey},
      {5, 75, 3, kBrightWhite, kBlue},
      {24, 1, 74, kLightRed, kBlue},
      {25, 1, 69, kRed, kBlue},
      {25, 70, 10, kLightGrey, kBlue}}},
};

enum class Form { Sixteen, Indexed, Direct, None };

struct Terminal {
  const char* name;
  std::vector<std::string> environment;
  Form form;
};

const Terminal kTerminals[] = {
    {"Xterm256", {"TERM=xterm-256color"}, Form::Indexed},
    {"Xterm", {"TERM=xterm"}, Form::Sixteen},
    {"TrueColour", {"TERM=xterm-256color", "COLORTERM=truecolor"}, Form::Direct},
    {"Vt220", {"TERM=vt220"}, Form::None},
    {"NoColor", {"TERM=xterm-256color", "NO_COLOR=1"}, Form::None},
};

struct Mode {
  ColourCase screen;
  Terminal terminal;
};

void PrintTo(const Mode& m, std::ostream* out) {
  *out << m.screen.where << ", " << m.terminal.name;
}

std::vector<Mode> modes() {
  std::vector<Mode> all;
  for (const ColourCase& screen : kScreens) {
    for (const Terminal& terminal : kTerminals) all.push_back({screen, terminal});
  }
  return all;
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

class Colours : public ::testing::TestWithParam<Mode> {};

TEST_P(Colours, ReadBackAsThePcPaletteOrAsAttributes) {
  const Mode& mode = GetParam();
  ScratchFolder folder;
  Launch how;
  how.environment = mode.terminal.environment;
  auto program = startAt(mode.screen.where, folder, how);
  const VirtualScreen& screen = program->screen();
  const std::string& out = program->output();
  EXPECT_EQ(strayControl(out, false), "");
  // Exactly one way of naming colours is used.
  EXPECT_EQ(contains(out, "38;2;") || contains(out, "48;2;"), mode.terminal.form == Form::Direct);
  EXPECT_EQ(contains(out, "38;5;") || contains(out, "48;5;"), mode.terminal.form == Form::Indexed);
  if (mode.terminal.form != Form::None) {
    for (const Cells& cells : mode.screen.cells) {
      EXPECT_TRUE(coloursAt(screen, cells.row, cells.column, cells.length, cells.foreground,
                            cells.background));
    }
    return;
  }
  // Without colours, what stands out from the screen's own background shows
  // in reverse video and bright text in bold.
  const int screenBackground = mode.screen.where == Where::FablewickTitle ? kBlack : kBlue;
  for (const Cells& cells : mode.screen.cells) {
    for (int column = cells.column; column < cells.column + cells.length; ++column) {
      SCOPED_TRACE(std::to_string(cells.row) + "," + std::to_string(column));
      const ScreenCell cell = screen.cell(cells.row, column);
      EXPECT_EQ(cell.foreground, kDefaultColour);
      EXPECT_EQ(cell.background, kDefaultColour);
      EXPECT_EQ(cell.reverse, cells.background != screenBackground) << screen.dump();
      if (cell.glyph != U' ') {
        EXPECT_EQ(cell.bold, cells.foreground >= 8);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfTerminal, Colours, ::testing::ValuesIn(modes()),
                         [](const ::testing::TestParamInfo<Mode>& param) {
                           return nameOf(param.param.screen.where) + param.param.terminal.name;
                         });

}  // namespace
}  // namespace e2e
