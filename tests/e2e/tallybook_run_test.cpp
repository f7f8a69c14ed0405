// SPDX-License-Identifier: MIT
// A whole tallybook run in a real terminal: quantities typed on all three
// category screens, a description looked at, the order form saved and
// printed, the order reset, and ESC out.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "description_records.h"
#include "ending_expectations.h"
#include "keys.h"
#include "order_form_text.h"
#include "pc_colours.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "step_failure.h"
#include "tallybook_steps.h"
#include "today.h"

namespace e2e {
namespace {

using namespace pc;
using namespace tallybook;

// One step on a category screen: keys that move the highlight, then keys
// typed as the quantity (if any) and what follows on screen.
struct Step {
  std::string_view move;
  int highlighted;              // the product highlighted after the move
  std::string_view typed;       // "" for a move only
  std::string_view fieldShows;  // the highlighted field afterwards
  float total;                  // "Total so far" afterwards
};

struct CategoryCase {
  char key;
  std::string heading;
  int headingColumn;
  int firstProduct;
  int lastProduct;
  std::vector<Step> steps;
};

// One order built up over the three screens; totals run on from screen to
// screen.
const std::vector<CategoryCase> kCategories = {
    {'1',
     "Programs for Schools / Districts",
     24,
     1,
     7,
     {
         {"", 1, "2", "  2", 15.0f},           // 2 x 7.50
         {key::kDown, 2, "03", "  3", 37.5f},  // a leading zero is replaced
         {key::kUp, 1, "", "  2", 37.5f},
         {key::kUp, 7, "", "  0", 37.5f},    // wraps to the last product
         {key::kDown, 1, "", "  2", 37.5f},  // and back to the first
     }},
    {'2',
     "Programs for Teachers",
     29,
     10,
     45,
     {
         {"", 10, "", "  0", 37.5f},
         {key::kRight, 11, "1", "  1", 62.5f},    // the base program
         {key::kDown, 13, "1", "  1", 62.5f},     // a module: 7.50 less the bundle credit
         {key::kLeft, 12, "10", " 10", 2062.5f},  // ten complete sets
         {key::kUp, 10, "", "  0", 2062.5f},      // Up goes by a whole row: two products
         {key::kUp, 45, "", "  0", 2062.5f},      // and from the first row wraps to the last
         {key::kDownApplication, 10, "", "  0", 2062.5f},
         {key::kRight, 11, "", "  1", 2062.5f},
         {key::kDown, 13, "", "  1", 2062.5f},
     }},
    {'3',
     "Programs for Students and Fun",
     26,
     50,
     56,
     {
         {"", 50, "", "  0", 2062.5f},
         {"\x1b[B\x1b[B\x1b[B\x1b[B\x1b[B\x1b[B", 56, "4", "  4", 2102.5f},
         {key::kDown, 50, "", "  0", 2102.5f},
         {key::kDown, 51, "P", "  0", 2102.5f},  // a capital P is typed, not a move
         {"", 51, "7", "  7", 2172.5f},          // and replaced by the digit
         {"", 51, key::kBackspace, "  0", 2102.5f},
         {"", 51, "7", "  7", 2172.5f},
     }},
};

void checkHighlight(const VirtualScreen& screen, int product, std::string_view fieldShows) {
  const Place place = placeOf(product);
  EXPECT_TRUE(shownAt(screen, place.row, place.fieldColumn, fieldShows, kBlue, kLightGrey))
      << "product " << product << " should be highlighted";
}

TEST(TallybookRun, AnOrderOverEveryScreenIsSavedPrintedAndResetThenEscEnds) {
  ScratchFolder folder;
  folder.copyDescriptionFile();
  auto program = start(folder);
  const VirtualScreen& screen = program->screen();
  std::map<int, std::string> titles;  // as the category screens list them

  for (const CategoryCase& category : kCategories) {
    SCOPED_TRACE(category.heading);
    openCategory(*program, category.key);
    // Blue all over but for the highlight, which later checks cover.
    EXPECT_TRUE(backgroundIs(screen, 1, 4, kBlue));
    EXPECT_TRUE(backgroundIs(screen, 23, 24, kBlue));
    EXPECT_TRUE(shownAt(screen, 3, category.headingColumn, category.heading, kLightRed, kBlue));
    EXPECT_TRUE(shownAt(screen, 24, 1, kCategoryPrompt, kLightRed, kBlue));
    EXPECT_TRUE(shownAt(screen, 25, 1, kCategoryFooter, kRed, kBlue));
    EXPECT_TRUE(shownAt(screen, 2, 35, todayAsShown(), kGreen, kBlue));
    for (const Step& step : category.steps) {
      SCOPED_TRACE("product " + std::to_string(step.highlighted));
      if (!step.move.empty()) program->press(step.move);
      if (!step.typed.empty()) typeQuantity(*program, step.typed, step.total);
      checkHighlight(screen, step.highlighted, step.fieldShows);
      EXPECT_TRUE(shownAt(screen, 25, 70, totalText(step.total), kLightGrey, kBlue));
      const Place place = placeOf(step.highlighted);
      titles[step.highlighted] = trimRight(screen.text(place.row, place.titleColumn, 33));
      EXPECT_TRUE(coloursAt(screen, place.row, place.titleColumn,
                            static_cast<int>(titles[step.highlighted].size()), kLightGrey, kBlue));
    }
    // Only the highlighted field is in reverse colours.
    for (int product = category.firstProduct; product <= category.lastProduct; ++product) {
      const Place place = placeOf(product);
      if (product == category.steps.back().highlighted) continue;
      EXPECT_TRUE(coloursAt(screen, place.row, place.fieldColumn, 3, kBrightWhite, kBlue))
          << "product " << product << " is not highlighted";
    }
    if (category.key == '2') {
      // The description of the highlighted module, then back to it.
      const std::string file = readFile(CATDB_FILE);
      openDescription(*program, key::kF2);
      EXPECT_TRUE(showsDescription(screen, recordFrom(file, recordOfProduct(13))));
      program->press("x");
      program->press(key::kF2);
      EXPECT_TRUE(showsDescription(screen, recordFrom(file, recordOfProduct(13))));
      closeDescription(*program);
      checkHighlight(screen, 13, "  1");
      EXPECT_TRUE(shownAt(screen, 25, 70, totalText(2062.5f), kLightGrey, kBlue));
      program->press(key::kRight);  // 14
      openDescription(*program, key::kEnter);
      EXPECT_TRUE(showsDescription(screen, recordFrom(file, recordOfProduct(14))));
      closeDescription(*program);
      checkHighlight(screen, 14, "  0");
      program->press(key::kLeft);
    }
    backToMenu(*program);
    EXPECT_TRUE(shownAt(screen, 25, 70, totalText(category.steps.back().total), kLightGrey, kBlue));
  }

  Order order;
  order.name = "Ada Pennyworth";
  order.street = "12 Quarry Lane";
  order.city = "Oxbury, WK 00417";
  order.products = {{titles[1], 7.5f, 2},     {titles[2], 7.5f, 3},  {titles[11], 25.0f, 1},
                    {titles[12], 200.0f, 10}, {titles[13], 7.5f, 1}, {titles[51], 10.0f, 7},
                    {titles[56], 10.0f, 4}};
  order.credit = 7.5f;

  // Saved: the ship-to screen keeps the menu's footer in view.
  fillShipTo(*program, order.name, order.street, order.city);
  EXPECT_TRUE(shownAt(screen, 5, 1, kShipToName, kBrown, kBlue));
  EXPECT_TRUE(shownAt(screen, 5, 15, order.name, kLightGrey, kBlue));
  EXPECT_TRUE(shownAt(screen, 6, 1, kShipToStreet, kBrown, kBlue));
  EXPECT_TRUE(shownAt(screen, 7, 1, kShipToCity, kBrown, kBlue));
  EXPECT_TRUE(shownAt(screen, 10, 3, "P", kBrightWhite, kBlue));
  EXPECT_TRUE(shownAt(screen, 10, 4, "rint order form or ", kLightGrey, kBlue));
  EXPECT_TRUE(shownAt(screen, 10, 23, "S", kBrightWhite, kBlue));
  EXPECT_TRUE(shownAt(screen, 10, 24, "ave to disk.", kLightGrey, kBlue));
  EXPECT_TRUE(shownAt(screen, 25, 1, kMenuFooter, kRed, kBlue));
  EXPECT_TRUE(shownAt(screen, 25, 70, totalText(2172.5f), kLightGrey, kBlue));
  program->press("x");  // not an answer
  EXPECT_TRUE(textAt(screen, 10, 3, "Print order form or Save to disk."));
  backToMenu(*program, "s");
  EXPECT_TRUE(shownAt(screen, 25, 70, totalText(2172.5f), kLightGrey, kBlue));
  const std::string saved = readFile(folder.work() / "order.txt");
  EXPECT_TRUE(isOrderForm(saved, order, todayAsShown()));

  // Printed: the same form, on the printer.
  fillShipTo(*program, order.name, order.street, order.city);
  program->send("P");
  require(program->waitForText(12, kPrinterReady, 1), *program, "printer-ready prompt");
  program->waitUntilStable();
  EXPECT_TRUE(shownAt(screen, 12, 1, kPrinterReady, kBrown, kBlue));
  backToMenu(*program, key::kEnter);
  EXPECT_EQ(readFile(folder.work() / "lpt1.txt"), saved);

  // Saved again under another name: only the second form is kept.
  order.name = "Bram Pennyworth";
  fillShipTo(*program, order.name, order.street, order.city);
  backToMenu(*program, "S");
  EXPECT_TRUE(isOrderForm(readFile(folder.work() / "order.txt"), order, todayAsShown()));

  // ESC at either prompt writes nothing.
  fillShipTo(*program, "Nobody", "", "");
  backToMenu(*program, key::kEscape);
  fillShipTo(*program, "Nobody", "", "");
  program->send("p");
  require(program->waitForText(12, kPrinterReady, 1), *program, "printer-ready prompt");
  backToMenu(*program, key::kEscape);
  EXPECT_TRUE(isOrderForm(readFile(folder.work() / "order.txt"), order, todayAsShown()));
  EXPECT_EQ(readFile(folder.work() / "lpt1.txt"), saved);

  // Reset empties the order in place; an empty order has no form.
  program->press("6");
  EXPECT_TRUE(shownAt(screen, 25, 70, "$     0.00", kLightGrey, kBlue));
  EXPECT_TRUE(textAt(screen, 9, 23, "1 - Programs for Schools & Districts"));
  program->press("5");
  EXPECT_TRUE(textAt(screen, 17, 31, std::string(kMenuPrompt)));
  EXPECT_FALSE(screen.row(5).find("Ship to") != std::string::npos);

  program->send(key::kEscape);
  EXPECT_TRUE(endsRestored(*program, kPatience));
  // The user's own screen is back, with nothing of ours drawn on it.
  for (int row = 1; row <= 25; ++row) EXPECT_TRUE(rowBlank(screen, row));
}

}  // namespace
}  // namespace e2e
