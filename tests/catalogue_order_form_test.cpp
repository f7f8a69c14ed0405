// SPDX-License-Identifier: MIT
// The order form: the ship-to screen, the destination, the form's bytes on
// the printer and in "order.txt", and what a failing destination leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/product_titles.h"
#include "catalogue/publisher_texts.h"
#include "catalogue_test_support.h"

namespace catalogue::test {
namespace {

const std::string kCrLf = "\r\n";

std::string line(const std::string& text) { return text + kCrLf; }

// A product line: the title, the unit price from column 60 and the line
// total from column 70, both as printed through their templates.
std::string productLine(int product, const std::string& price, const std::string& total) {
  const std::string title(productTitle(product));
  return line(title + blanks(59 - title.size()) + price + blanks(10 - price.size()) + total);
}

struct Amounts {
  std::string subTotal;
  std::string credit;
  std::string totalDue;
};

// The whole form, fixed text and all, for the given ship-to lines, product
// lines and amounts.
std::string expectedForm(const ShipToLines& shipTo, const std::string& productLines,
                         const Amounts& amounts) {
  std::string form =
      line(" ") + line(" ") + line(blanks(34) + "Order Form") + line(blanks(35) + "03-07-1997") +
      line(" ") + line("Ship to:") + line(" ") + line(shipTo.name) + line(shipTo.street) +
      line(shipTo.cityLine) + line(" ") + line(std::string(76, '-')) + line(" ") +
      line(blanks(55) + "UNIT PRICE" + blanks(7) + "TOTAL") + productLines + line(" ") +
      line(std::string(76, '-')) + line(blanks(59) + "Sub-total " + amounts.subTotal) +
      line(blanks(59) + "Credit    " + amounts.credit) + line(blanks(69) + "--------") +
      line(blanks(59) + "Total due " + amounts.totalDue) + line(" ") +
      line(blanks(26) + "THANK YOU FOR YOUR ORDER!") + line(" ") +
      line("Please send this form and your check or money order (no credit cards or") +
      line("purchase orders) to:") + line(" ");
  for (std::string_view remittance : kRemittanceLines) {
    form += line(blanks(32) + std::string(remittance));
  }
  form += line(" ") + line(" ") +
          line("If you have a question about the status of an order mailed, please E-mail to:") +
          line(blanks(30) + std::string(kEnquiryAddress)) + "\f";
  return form;
}

const ShipToLines kAnn{"Ann Lee", "12 Oak Lane", "Elmira, NY 14901"};

Keys shipToKeys(const ShipToLines& shipTo) {
  return typed("5" + shipTo.name + "\r" + shipTo.street + "\r" + shipTo.cityLine + "\r");
}

TEST(OrderForm, ShipToScreen) {
  // ESC while typing erases the line so far; the screen stays.
  TallyRun run(typed("5Bob") + Keys{kEsc} + typed("Ann\r12 Oak\rElmira\r"));
  run.order(1, 1);
  run.start();
  const Frame& frame = run.last();
  EXPECT_EQ(text(frame, 1, 26, 28), run.state.headerLine);
  EXPECT_EQ(text(frame, 2, 35, 10), "03-07-1997");
  EXPECT_EQ(console::rowText(frame, 5), "Ship to name: Ann" + blanks(63));
  EXPECT_EQ(console::rowText(frame, 6), "Ship to street: 12 Oak" + blanks(58));
  EXPECT_EQ(console::rowText(frame, 7), "Ship to City, Sate, Zip: Elmira" + blanks(49));
  EXPECT_TRUE(hasColours(frame, 5, 1, 14, 6, 1));
  EXPECT_TRUE(hasColours(frame, 5, 15, 3, 7, 1));
  EXPECT_TRUE(hasColours(frame, 7, 1, 25, 6, 1));
  EXPECT_TRUE(hasColours(frame, 7, 26, 6, 7, 1));
  EXPECT_EQ(console::rowText(frame, 10), "  Print order form or Save to disk." + blanks(45));
  EXPECT_TRUE(hasColours(frame, 10, 3, 1, 15, 1));
  EXPECT_TRUE(hasColours(frame, 10, 4, 19, 7, 1));
  EXPECT_TRUE(hasColours(frame, 10, 23, 1, 15, 1));
  EXPECT_TRUE(hasColours(frame, 10, 24, 12, 7, 1));
  // Row 25 is not drawn: the menu's footer and total stay in view.
  EXPECT_EQ(text(frame, 25, 57, 23), "Total so far $     7.50");
  EXPECT_EQ(run.state.shipTo.name, "Ann");
  EXPECT_EQ(run.state.shipTo.street, "12 Oak");
  EXPECT_EQ(run.state.shipTo.cityLine, "Elmira");
}

TEST(OrderForm, PrinterReadyPrompt) {
  TallyRun run(shipToKeys(kAnn) + typed("p"));
  run.order(1, 1);
  run.start();
  EXPECT_EQ(console::rowText(run.last(), 12), "Hit any key when the printer is ready" + blanks(43));
  EXPECT_TRUE(hasColours(run.last(), 12, 1, 37, 6, 1));
  EXPECT_TRUE(run.backend.printJobs().empty());
}

TEST(OrderForm, FormWithTheCreditOnEitherDestination) {
  const std::string form = expectedForm(
      kAnn, productLine(11, " 25.00", "   25.00") + productLine(13, "  7.50", "   15.00"),
      {"   40.00", "    7.50", "   32.50"});
  struct Case {
    Keys keys;
    const char* destination;
  };
  const std::vector<Case> cases = {
      {typed("s"), "order.txt"},
      {typed("S"), "order.txt"},
      {typed("px"), "LPT1:"},
      {typed("P") + Keys{kF1}, "LPT1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    TallyRun run(shipToKeys(kAnn) + c.keys);
    run.order(11, 1);
    run.order(13, 2);
    run.start();
    const bool toPrinter = std::string(c.destination) == "LPT1:";
    if (toPrinter) {
      ASSERT_EQ(run.backend.printJobs().size(), 1u);
      EXPECT_EQ(run.backend.printJobs()[0], form);
      EXPECT_TRUE(run.backend.files().empty());
    } else {
      EXPECT_EQ(run.backend.files()["order.txt"], form);
      EXPECT_TRUE(run.backend.printJobs().empty());
    }
    EXPECT_EQ(run.state.formDestination, c.destination);
    // Back on the main menu with the order as it was.
    EXPECT_EQ(text(run.last(), 17, 31, 17), "Enter your choice");
    EXPECT_EQ(text(run.last(), 25, 70, 10), "$    32.50");
    EXPECT_EQ(run.state.product(13).quantityText, "2");
    EXPECT_EQ(run.state.runningTotal, 32.50f);
  }
}

// The print queue lists a printed form by the ship-to name (the form's
// bytes, checked above, do not change for it).
TEST(OrderForm, PrintedFormIsNamedAfterTheShipToName) {
  struct Case {
    std::string name;   // as typed, in code page 437
    std::string title;  // UTF-8
  };
  const std::vector<Case> cases = {
      {"Ann Lee", "Order form for Ann Lee"},
      {"  Ann Lee  ", "Order form for Ann Lee"},
      {"", "Order form"},
      {"   ", "Order form"},
      {"Zo\x89 M\x81ller", "Order form for Zo\u00eb M\u00fcller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TallyRun run(typed("5" + c.name + "\r\r\rpx"));
    run.order(1, 1);
    run.start();
    ASSERT_EQ(run.backend.printJobTitles().size(), 1u);
    EXPECT_EQ(run.backend.printJobTitles()[0], c.title);
  }
}

TEST(OrderForm, FormWithoutCreditAndWithEmptyShipToLines) {
  TallyRun run(typed("5\r\r\rs"));
  run.order(1, 1);
  run.order(50, 2);
  run.start();
  EXPECT_EQ(
      run.backend.files()["order.txt"],
      expectedForm({}, productLine(1, "  7.50", "    7.50") + productLine(50, " 10.00", "   20.00"),
                   {"   27.50", "    0.00", "   27.50"}));
}

TEST(OrderForm, AmountsPastTheTemplateGrowTheLine) {
  TallyRun run(shipToKeys(kAnn) + typed("s"));
  run.order(12, 50);
  run.start();
  EXPECT_EQ(run.backend.files()["order.txt"],
            expectedForm(kAnn, productLine(12, "200.00", "%10,000.00"),
                         {"%10,000.00", "    0.00", "%10,000.00"}));
}

TEST(OrderForm, NothingWrittenWithoutAnOrderOrAnAnswer) {
  struct Case {
    const char* what;
    Keys keys;
    bool ordered;
  };
  const std::vector<Case> cases = {
      {"empty order", typed("5"), false},
      {"escape at the destination prompt", shipToKeys(kAnn) + Keys{kEsc}, true},
      {"escape at the printer-ready prompt", shipToKeys(kAnn) + typed("p") + Keys{kEsc}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TallyRun run(c.keys);
    if (c.ordered) run.order(45, 3);
    run.start();
    EXPECT_TRUE(run.backend.files().empty());
    EXPECT_TRUE(run.backend.printJobs().empty());
    // The main menu, drawn afresh, as at the start.
    EXPECT_EQ(run.last(), run.shot(0));
    EXPECT_EQ(run.state.product(45).quantity, c.ordered ? 3.0f : 0.0f);
  }
}

TEST(OrderForm, OtherKeysAtTheDestinationPromptAreNoAnswer) {
  const Keys ignored = Keys{kF1, kDown, kEnter} + typed("xq1");
  TallyRun run(shipToKeys(kAnn) + ignored + typed("s"));
  run.order(45, 1);
  run.start();
  const std::size_t prompt = run.backend.snapshots().size() - ignored.size() - 2;
  for (std::size_t i = prompt; i <= prompt + ignored.size(); ++i)
    EXPECT_EQ(run.shot(i), run.shot(prompt));
  EXPECT_EQ(console::rowText(run.shot(prompt), 10).substr(2, 33),
            "Print order form or Save to disk.");
  EXPECT_NE(run.backend.files()["order.txt"].find("Word Search Maker"), std::string::npos);
}

TEST(OrderForm, SavingTwiceLeavesTheSecondForm) {
  const ShipToLines second{"Cy Park", "3 Main St", "Troy, NY 12180"};
  TallyRun run(shipToKeys(kAnn) + typed("s") + shipToKeys(second) + typed("s"));
  run.backend.files()["order.txt"] = "an older form";
  run.order(4, 1);
  run.start();
  EXPECT_EQ(run.backend.files()["order.txt"],
            expectedForm(second, productLine(4, " 30.00", "   30.00"),
                         {"   30.00", "    0.00", "   30.00"}));
}

TEST(OrderForm, FailingDestinationKeepsOrderAndOldFile) {
  struct Case {
    const char* what;
    void (*breakIt)(console::ScriptedBackend&);
    Keys keys;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"disk full", [](console::ScriptedBackend& b) { b.failWriting("Disk full"); }, typed("s"),
       "Could not save order.txt: Disk full"},
      {"read-only folder", [](console::ScriptedBackend& b) { b.failWriting("Permission denied"); },
       typed("S"), "Could not save order.txt: Permission denied"},
      {"order.txt is a folder",
       [](console::ScriptedBackend& b) { b.unreadable().insert("order.txt"); }, typed("s"),
       "Could not save order.txt: Path/File access error"},
      {"printer fault", [](console::ScriptedBackend& b) { b.failPrinting("Device fault"); },
       typed("px"), "Could not print the order form: Device fault"},
      {"out of paper", [](console::ScriptedBackend& b) { b.failPrinting("Out of paper"); },
       typed("p\r"), "Could not print the order form: Out of paper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TallyRun run(shipToKeys(kAnn) + c.keys + typed("z"));
    c.breakIt(run.backend);
    run.backend.files()["order.txt"] = "the form saved before";
    run.order(11, 1);
    run.order(13, 2);
    run.start();

    ASSERT_GE(run.backend.snapshots().size(), 2u);
    const Frame& told = run.shot(run.backend.snapshots().size() - 2);
    const std::string message = c.message;
    EXPECT_EQ(console::rowText(told, 14), message + blanks(80 - message.size()));
    EXPECT_TRUE(hasColours(told, 14, 1, static_cast<int>(message.size()), 12, 1));
    EXPECT_EQ(text(told, 15, 1, 36), "Press any key to return to the menu.");
    EXPECT_EQ(text(told, 5, 1, 21), "Ship to name: Ann Lee");

    // A key later the menu is back, with everything as it was.
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(text(run.last(), 17, 31, 17), "Enter your choice");
    EXPECT_EQ(text(run.last(), 25, 70, 10), "$    32.50");
    EXPECT_EQ(run.state.product(11).quantityText, "1");
    EXPECT_EQ(run.state.product(13).quantity, 2.0f);
    EXPECT_EQ(run.state.shipTo.cityLine, "Elmira, NY 14901");
    EXPECT_EQ(run.backend.files()["order.txt"], "the form saved before");
    EXPECT_TRUE(run.backend.printJobs().empty());
  }
}

}  // namespace
}  // namespace catalogue::test
