// SPDX-License-Identifier: MIT
#include "story/title_screen.h"

#include <string>

#include "console/console.h"

namespace story {

namespace {

using namespace console::palette;

constexpr int kBoxTop = 9;
constexpr int kBoxBottom = 16;
constexpr int kBoxLeft = 25;
constexpr int kBoxRight = 54;

// Code page 437 double-line box characters.
constexpr char kTopLeft = static_cast<char>(201);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kVertical = static_cast<char>(186);

struct TitleLine {
  int row;
  int column;
  int foreground;
  const char* text;
};

// Rows 13 to 15 end before the right side of the box.
constexpr TitleLine kTitleLines[] = {
    {10, 35, kGreen, "Fablewick"},
    {11, 34, kGreen, "Version 1.0"},
    {12, 39, kBrown, "by"},
    {13, 32, kBrown, "Wren A. Hollowell"},
    {14, 33, kCyan, "Free to share with"},
    {15, 32, kCyan, "family and friends!"},
    {20, 5, kLightGrey,
     "Tell us what you think of Fablewick: write to stories@fablewick.example.com"},
};

void drawBox(console::Console& console) {
  const std::string rule(kBoxRight - kBoxLeft - 1, kHorizontal);
  console.locate(kBoxTop, kBoxLeft);
  console.print(kTopLeft + rule + kTopRight);
  for (int row = kBoxTop + 1; row < kBoxBottom; ++row) {
    console.locate(row, kBoxLeft);
    console.print(std::string(1, kVertical));
    console.locate(row, kBoxRight);
    console.print(std::string(1, kVertical));
  }
  console.locate(kBoxBottom, kBoxLeft);
  console.print(kBottomLeft + rule + kBottomRight);
}

}  // namespace

void drawHeader(console::Console& console) {
  console.setColours(kBrown, kBlue);
  console.locate(1, 35);
  console.printLine("FABLEWICK");
  console.setColours(kGreen, kBlue);
  console.locate(2, 35);
  console.printLine(console.today());
}

Step showTitleScreen(console::Console& console) {
  console.clearScreen();  // in the start-up colours, 7 on 0
  console.setColours(kLightGrey, kBlack);
  drawBox(console);
  for (const TitleLine& line : kTitleLines) {
    console.setColours(line.foreground, kBlack);
    console.locate(line.row, line.column);
    console.printLine(line.text);
  }
  console.setColours(kBrown, kBlack);
  console.locate(25, 29);
  console.print("Press any key to begin");
  // A click anywhere is a key too.
  for (int row = 1; row <= console::kRows; ++row) {
    console.addClickPlace(row, 1, console::kColumns, " ");
  }
  console.setColours(kBlack, kBlack);
  console.waitKey();
  // The later screens clear rows 1-24 only: the prompt must not linger.
  console.setColours(kLightGrey, kBlack);
  console.locate(25, 1);
  console.print(std::string(console::kColumns, ' '));
  return {ScreenId::Questions};
}

Step endProgram(console::Console& console) {
  console.setColours(kLightGrey, kBlack);
  console.clearScreen();
  return {ScreenId::End};
}

}  // namespace story
