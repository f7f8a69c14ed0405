// SPDX-License-Identifier: MIT
// The same PC colours whether the terminal gets the 16 standard colours or,
// where it announces 24-bit colour, the exact VGA ones.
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

struct Mode {
  ColourCase screen;
  bool trueColour;
};

void PrintTo(const Mode& m, std::ostream* out) {
  *out << m.screen.where << (m.trueColour ? ", 24-bit colour" : ", 16 colours");
}

std::vector<Mode> modes() {
  std::vector<Mode> all;
  for (const ColourCase& screen : kScreens) {
    all.push_back({screen, false});
    all.push_back({screen, true});
  }
  return all;
}

class Colours : public ::testing::TestWithParam<Mode> {};

TEST_P(Colours, ReadBackAsThePcPalette) {
  const Mode& mode = GetParam();
  ScratchFolder folder;
  Launch how;
  how.trueColour = mode.trueColour;
  auto program = startAt(mode.screen.where, folder, how);
  for (const Cells& cells : mode.screen.cells) {
    EXPECT_TRUE(coloursAt(program->screen(), cells.row, cells.column, cells.length,
                          cells.foreground, cells.background));
  }
  // Exactly one way of naming colours is used.
  const std::string& out = program->output();
  EXPECT_EQ(out.find(";2;") != std::string::npos, mode.trueColour);
  EXPECT_EQ(strayControl(out, false), "");
}

INSTANTIATE_TEST_SUITE_P(SixteenAndTrueColour, Colours, ::testing::ValuesIn(modes()),
                         [](const ::testing::TestParamInfo<Mode>& param) {
                           return nameOf(param.param.screen.where) +
                                  (param.param.trueColour ? "TrueColour" : "SixteenColours");
                         });

}  // namespace
}  // namespace e2e
