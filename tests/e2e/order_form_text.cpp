// SPDX-License-Identifier: MIT
#include "order_form_text.h"

#include "tallybook_steps.h"

namespace e2e {

namespace {

// Stands for a line of the publisher's own wording starting at a column.
struct Line {
  std::string text;
  int freeFromColumn = 0;  // > 0: any text starting exactly there
};

std::string at(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// Pads `line` with blanks so that what follows starts at `column`.
std::string tabTo(std::string line, int column) {
  line.resize(static_cast<std::size_t>(column - 1), ' ');
  return line;
}

std::vector<Line> expectedLines(const Order& order, const std::string& date) {
  using tallybook::amountText;
  std::vector<Line> lines = {{" "},
                             {" "},
                             {at(35, "Order Form")},
                             {at(36, date)},
                             {" "},
                             {"Ship to:"},
                             {" "},
                             {order.name},
                             {order.street},
                             {order.city},
                             {" "},
                             {std::string(76, '-')},
                             {" "},
                             {tabTo(at(56, "UNIT PRICE"), 73) + "TOTAL"}};
  float subTotal = 0.0f;
  for (const OrderedProduct& product : order.products) {
    const float total = product.unitPrice * static_cast<float>(product.quantity);
    subTotal += total;
    lines.push_back({tabTo(tabTo(product.title, 60) + amountText(product.unitPrice, 6), 70) +
                     amountText(total, 8)});
  }
  const auto amount = [](const std::string& label, float value) {
    return Line{at(60, label) + amountText(value, 8)};
  };
  lines.push_back({" "});
  lines.push_back({std::string(76, '-')});
  lines.push_back(amount("Sub-total ", subTotal));
  lines.push_back(amount("Credit    ", order.credit));
  lines.push_back({at(70, "--------")});
  lines.push_back(amount("Total due ", subTotal - order.credit));
  lines.push_back({" "});
  lines.push_back({at(27, "THANK YOU FOR YOUR ORDER!")});
  lines.push_back({" "});
  lines.push_back({"Please send this form and your check or money order (no credit cards or"});
  lines.push_back({"purchase orders) to:"});
  lines.push_back({" "});
  for (int remittance = 0; remittance < 3; ++remittance) lines.push_back({"", 33});
  lines.push_back({" "});
  lines.push_back({" "});
  lines.push_back(
      {"If you have a question about the status of an order mailed, please E-mail to:"});
  lines.push_back({"", 31});
  return lines;
}

}  // namespace

::testing::AssertionResult isOrderForm(const std::string& bytes, const Order& order,
                                       const std::string& date) {
  if (bytes.empty() || bytes.back() != '\f') {
    return ::testing::AssertionFailure() << "the form does not end with a form feed:\n" << bytes;
  }
  std::vector<std::string> written;
  std::size_t from = 0;
  const std::size_t end = bytes.size() - 1;
  while (from < end) {
    const std::size_t lineEnd = bytes.find("\r\n", from);
    if (lineEnd == std::string::npos || lineEnd >= end) {
      return ::testing::AssertionFailure() << "a line without CR LF: " << bytes.substr(from);
    }
    written.push_back(bytes.substr(from, lineEnd - from));
    from = lineEnd + 2;
  }
  const std::vector<Line> expected = expectedLines(order, date);
  if (written.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << "the form has " << written.size() << " lines, expected " << expected.size() << ":\n"
           << bytes;
  }
  for (std::size_t index = 0; index < expected.size(); ++index) {
    const Line& line = expected[index];
    const std::string& got = written[index];
    bool fits = got == line.text;
    if (line.freeFromColumn > 0) {
      const auto column = static_cast<std::size_t>(line.freeFromColumn);
      fits = got.size() >= column && got.find_first_not_of(' ') == column - 1;
    }
    if (!fits) {
      return ::testing::AssertionFailure()
             << "line " << index + 1 << " is \"" << got << "\", expected "
             << (line.freeFromColumn > 0 ? "text from column " + std::to_string(line.freeFromColumn)
                                         : "\"" + line.text + "\"");
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
