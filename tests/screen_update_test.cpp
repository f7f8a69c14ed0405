// SPDX-License-Identifier: MIT
// What the page gets to show a frame: only the rows that changed, each as
// its glyphs and colours, and the cursor.
#include "web/screen_update.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using console::Frame;

std::vector<int> rowsIn(const std::vector<std::uint16_t>& update) {
  std::vector<int> rows;
  for (std::size_t at = web::kUpdateHeader; at < update.size(); at += web::kUpdateRowLength) {
    rows.push_back(update[at]);
  }
  return rows;
}

TEST(ScreenUpdate, SendsEveryRowFirstThenOnlyTheRowsThatChanged) {
  Frame first;
  const std::vector<std::uint16_t> whole = web::screenUpdate(nullptr, first);
  ASSERT_EQ(whole.size(), web::kUpdateHeader + 25 * web::kUpdateRowLength);
  EXPECT_EQ(whole[3], 25);

  EXPECT_TRUE(web::screenUpdate(&first, first).empty());

  Frame next = first;
  next.at(3, 1).code = 'A';
  next.at(25, 80).background = 1;
  const std::vector<std::uint16_t> update = web::screenUpdate(&first, next);
  EXPECT_EQ(update[3], 2);
  EXPECT_EQ(rowsIn(update), (std::vector<int>{3, 25}));
}

TEST(ScreenUpdate, CarriesEachCellsGlyphAndColours) {
  Frame frame;
  frame.at(1, 1) = console::Cell{201, 14, 1};  // a box corner, yellow on blue
  frame.at(1, 2) = console::Cell{1, 15, 4};    // the smiley
  frame.at(1, 80) = console::Cell{0, 7, 0};    // code 0 shows as a blank
  const std::vector<std::uint16_t> update = web::screenUpdate(nullptr, frame);
  const std::size_t row = web::kUpdateHeader;
  ASSERT_EQ(update[row], 1);
  const std::size_t text = row + 1;
  const std::size_t colours = text + 80;
  EXPECT_EQ(update[text], 0x2554);
  EXPECT_EQ(update[text + 1], 0x263A);
  EXPECT_EQ(update[text + 79], ' ');
  EXPECT_EQ(update[colours], 14 + 16 * 1);
  EXPECT_EQ(update[colours + 1], 15 + 16 * 4);
  EXPECT_EQ(update[colours + 79], 7);
}

TEST(ScreenUpdate, TellsTheCursorWhereItShowsAndOnlyWhenThatChanges) {
  Frame hidden;
  hidden.cursorRow = 5;
  hidden.cursorColumn = 81;  // pending wrap: shows at 80
  hidden.cursorVisible = true;
  std::vector<std::uint16_t> update = web::screenUpdate(nullptr, hidden);
  EXPECT_EQ(update[0], 5);
  EXPECT_EQ(update[1], 80);
  EXPECT_EQ(update[2], 1);

  Frame moved = hidden;
  moved.cursorColumn = 12;
  update = web::screenUpdate(&hidden, moved);
  ASSERT_EQ(update.size(), web::kUpdateHeader);
  EXPECT_EQ(update[1], 12);
  EXPECT_EQ(update[3], 0);

  // A hidden cursor that moves changes nothing on the page.
  Frame off = moved;
  off.cursorVisible = false;
  EXPECT_EQ(web::screenUpdate(&moved, off).size(), web::kUpdateHeader);
  Frame offMoved = off;
  offMoved.cursorRow = 9;
  EXPECT_TRUE(web::screenUpdate(&off, offMoved).empty());
}

}  // namespace
