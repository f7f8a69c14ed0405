// SPDX-License-Identifier: MIT
#include "catalogue/order_form_writer.h"

#include <string>

#include "catalogue/order_state.h"
#include "catalogue/publisher_texts.h"
#include "console/console.h"

namespace catalogue {

namespace {

// The amounts stand in two columns: unit prices from 60, totals from 70.
// The labels of the summing-up lines are ten characters wide so that their
// amounts land under the line totals.
constexpr int kPriceColumn = 60;
constexpr int kTotalColumn = 70;
constexpr const char* kPriceTemplate = "###.##";
constexpr const char* kAmountTemplate = "#,###.##";

void blankLine(console::LineDevice& out) { out.printLine(" "); }

void ruleLine(console::LineDevice& out) { out.printLine(std::string(76, '-')); }

void lineFrom(console::LineDevice& out, int column, std::string_view text) {
  out.tab(column);
  out.printLine(text);
}

void amountLine(console::LineDevice& out, std::string_view label, float amount) {
  out.tab(kPriceColumn);
  out.print(label);
  out.printNumber(amount, kAmountTemplate);
  out.lineEnd();
}

}  // namespace

void writeOrderForm(console::LineDevice& out, const CatalogueState& state, std::string_view date) {
  blankLine(out);
  blankLine(out);
  lineFrom(out, 35, "Order Form");
  lineFrom(out, 36, date);
  blankLine(out);
  out.printLine("Ship to:");
  blankLine(out);
  out.printLine(state.shipTo.name);
  out.printLine(state.shipTo.street);
  out.printLine(state.shipTo.cityLine);
  blankLine(out);
  ruleLine(out);
  blankLine(out);
  out.tab(56);
  out.print("UNIT PRICE");
  lineFrom(out, 73, "TOTAL");

  float subTotal = 0.0f;
  for (int product = kFirstSlot; product <= kLastSlot; ++product) {
    const ProductSlot& slot = state.product(product);
    if (!(slot.quantity > 0.0f)) continue;
    const float total = lineTotal(slot);
    subTotal += total;
    out.print(slot.title);
    out.tab(kPriceColumn);
    out.printNumber(slot.unitPrice, kPriceTemplate);
    out.tab(kTotalColumn);
    out.printNumber(total, kAmountTemplate);
    out.lineEnd();
  }
  const float credit = bundleCreditApplies(state) ? kBundleCredit : 0.0f;

  blankLine(out);
  ruleLine(out);
  amountLine(out, "Sub-total ", subTotal);
  // Written even at 0.00, so that every form has the same shape.
  amountLine(out, "Credit    ", credit);
  lineFrom(out, kTotalColumn, "--------");
  amountLine(out, "Total due ", subTotal - credit);
  blankLine(out);
  lineFrom(out, 27, "THANK YOU FOR YOUR ORDER!");
  blankLine(out);
  out.printLine("Please send this form and your check or money order (no credit cards or");
  out.printLine("purchase orders) to:");
  blankLine(out);
  for (std::string_view line : kRemittanceLines) lineFrom(out, 33, line);
  blankLine(out);
  blankLine(out);
  out.printLine("If you have a question about the status of an order mailed, please E-mail to:");
  lineFrom(out, 31, kEnquiryAddress);
  out.print("\f");
}

std::string orderFormTitle(std::string_view shipToName) {
  std::string title = "Order form";
  // Only a name with something besides blanks names the form, and the
  // blanks around it are no part of the name.
  const auto first = shipToName.find_first_not_of(' ');
  if (first == std::string_view::npos) return title;
  title += " for ";
  title += shipToName.substr(first, shipToName.find_last_not_of(' ') - first + 1);
  return title;
}

}  // namespace catalogue
