// SPDX-License-Identifier: MIT
#include "description_records.h"

#include "catalogue/description_records.h"
#include "pc_colours.h"
#include "screen_expectations.h"
#include "tallybook_steps.h"

namespace e2e {

namespace {

constexpr std::size_t kLineWidth = 78;
constexpr std::size_t kLineCount = 18;
constexpr std::size_t kCostWidth = 7;
constexpr std::size_t kRequirementsWidth = 25;
constexpr std::size_t kTitleWidth = 30;

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

int titleColumnOf(const std::string& title) {
  int nonBlank = 0;
  for (char c : title) {
    if (c != ' ') ++nonBlank;
  }
  return (80 - nonBlank) / 2 - 1;
}

}  // namespace

DescriptionRecord recordFrom(std::string_view file, int number) {
  const std::string bytes =
      padded(std::string(file.substr(
                 std::min(file.size(), (static_cast<std::size_t>(number) - 1) * kRecordLength),
                 kRecordLength)),
             kRecordLength);
  DescriptionRecord record;
  std::size_t at = 0;
  for (std::size_t line = 0; line < kLineCount; ++line, at += kLineWidth) {
    record.lines.push_back(bytes.substr(at, kLineWidth));
  }
  record.cost = bytes.substr(at, kCostWidth);
  at += kCostWidth;
  record.requirements = bytes.substr(at, kRequirementsWidth);
  at += kRequirementsWidth;
  record.title = bytes.substr(at, kTitleWidth);
  return record;
}

std::string makeRecord(const DescriptionRecord& record) {
  std::string bytes;
  for (std::size_t line = 0; line < kLineCount; ++line) {
    bytes += padded(line < record.lines.size() ? record.lines[line] : "", kLineWidth);
  }
  bytes += padded(record.cost, kCostWidth);
  bytes += padded(record.requirements, kRequirementsWidth);
  bytes += padded(record.title, kTitleWidth);
  return bytes;
}

DescriptionRecord markedRecord(int number, std::string_view version) {
  const std::string name = "record " + std::to_string(number) + " " + std::string(version);
  DescriptionRecord record;
  for (std::size_t line = 1; line <= kLineCount; ++line) {
    record.lines.push_back("  Line " + std::to_string(line) + " of " + name);
  }
  record.cost = "$" + std::to_string(number) + ".50";
  record.requirements = "Needs " + name;
  record.title = "Title of " + name;
  return record;
}

int recordOfProduct(int product) { return catalogue::descriptionRecordOf(product); }

::testing::AssertionResult showsDescription(const VirtualScreen& screen,
                                            const DescriptionRecord& record) {
  using namespace pc;
  ::testing::AssertionResult result = backgroundIs(screen, 1, 24, kBlue);
  if (result)
    result = shownAt(screen, 3, titleColumnOf(record.title), record.title, kLightRed, kBlue);
  for (std::size_t line = 0; result && line < record.lines.size(); ++line) {
    result = shownAt(screen, 4 + static_cast<int>(line), 1, record.lines[line], kLightGrey, kBlue);
  }
  if (result) result = shownAt(screen, 23, 1, "COST = " + record.cost, kLightGrey, kBlue);
  if (result) {
    result = shownAt(screen, 24, 1, "SPECIAL REQUIREMENTS NEEDED = " + record.requirements,
                     kLightGrey, kBlue);
  }
  if (result) result = shownAt(screen, 25, 1, "ESC to return", kRed, kBlue);
  return result;
}

::testing::AssertionResult showsMissingFilePage(const VirtualScreen& screen) {
  using namespace pc;
  ::testing::AssertionResult result = backgroundIs(screen, 1, 24, kBlue);
  if (result) result = shownAt(screen, 11, 1, tallybook::kMissingLine1, kLightGrey, kBlue);
  if (result) result = shownAt(screen, 12, 1, tallybook::kMissingLine2, kLightGrey, kBlue);
  if (result) result = shownAt(screen, 25, 1, "ESC to return", kLightRed, kBlue);
  for (int row : {3, 4, 10, 13, 23, 24}) {
    if (result) result = rowBlank(screen, row);
  }
  return result;
}

}  // namespace e2e
