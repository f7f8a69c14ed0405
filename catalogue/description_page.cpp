// SPDX-License-Identifier: MIT
#include "catalogue/description_page.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_header.h"
#include "catalogue/description_records.h"
#include "catalogue/order_state.h"
#include "console/console.h"

namespace catalogue {

using namespace console::palette;

namespace {

constexpr const char* kDescriptionFile = "catdb.dat";
constexpr int kRecordLength = 1466;
constexpr int kDescriptionLineCount = 18;
constexpr int kDescriptionLineWidth = 78;
constexpr int kCostWidth = 7;
constexpr int kRequirementsWidth = 25;
constexpr int kTitleWidth = 30;
static_assert(kDescriptionLineCount * kDescriptionLineWidth + kCostWidth + kRequirementsWidth +
                  kTitleWidth ==
              kRecordLength);

constexpr int kFirstDescriptionRow = 4;

// One record's fields, as stored: nothing trimmed.
struct Description {
  std::vector<std::string> lines;
  std::string cost;
  std::string requirements;
  std::string title;
};

std::vector<int> recordFieldWidths() {
  std::vector<int> widths(kDescriptionLineCount, kDescriptionLineWidth);
  widths.push_back(kCostWidth);
  widths.push_back(kRequirementsWidth);
  widths.push_back(kTitleWidth);
  return widths;
}

// An empty description file in the current folder is removed, so that no
// useless description file is left behind; one that cannot be read is left
// as it is.
void removeEmptyDescriptionFile(console::Console& console) {
  try {
    const console::RandomFile here =
        console.openRandom(kDescriptionFile, kRecordLength, /*ignoreCase=*/true);
    if (here.info().state == console::FileInfo::State::Readable && here.length() == 0) {
      console.deleteFile(here.info().name);
    }
  } catch (const console::Failure&) {
    // Gone already, or not ours to remove: either way nothing to show.
  }
}

// The record, or nothing when there is no description file with something
// in it, in the current folder or installed with the program.
std::optional<Description> readDescription(console::Console& console, int record) {
  removeEmptyDescriptionFile(console);
  try {
    console::RandomFile file = console.openDataFile(kDescriptionFile, kRecordLength);
    if (file.info().state != console::FileInfo::State::Readable || file.length() == 0) {
      return std::nullopt;
    }
    file.defineFields(recordFieldWidths());
    // A product without a record of its own shows the blank fields.
    if (record > 0) file.readRecord(record);
    Description description;
    for (int line = 0; line < kDescriptionLineCount; ++line) {
      description.lines.push_back(file.field(static_cast<std::size_t>(line)));
    }
    description.cost = file.field(kDescriptionLineCount);
    description.requirements = file.field(kDescriptionLineCount + 1);
    description.title = file.field(kDescriptionLineCount + 2);
    return description;
  } catch (const console::Failure&) {
    // A file that vanished or failed between the look and the read: a
    // description is a nicety, and losing the whole order over it would
    // not be.
    return std::nullopt;
  }
}

// Half of what the title's non-blank characters leave of the line, less
// one; blanks inside the title do not count, so such a title stands a
// little right of centre.
int titleColumn(std::string_view title) {
  int nonBlank = 0;
  for (char character : title) {
    if (character != ' ') ++nonBlank;
  }
  return (80 - nonBlank) / 2 - 1;
}

void drawPageTop(console::Console& console, const CatalogueState& state) {
  console.setColours(kCyan, kBlue);
  console.clearScreen();
  drawCatalogueHeader(console, state);
}

void drawDescriptionPage(console::Console& console, const CatalogueState& state,
                         const Description& description) {
  drawPageTop(console, state);
  console.locate(3, titleColumn(description.title));
  console.setColours(kLightRed, kBlue);
  console.print(description.title);
  console.locate(25, 1);
  console.setColours(kRed, kBlue);
  console.print("ESC to return");
  console.addClickPlace(25, 1, 13, console::ordinaryKey(console::ascii::kEscape));
  console.setColours(kLightGrey, kBlue);
  int row = kFirstDescriptionRow;
  for (const std::string& line : description.lines) {
    console.locate(row++, 1);
    console.print(line);
  }
  console.locate(23, 1);
  console.print("COST = ");
  console.print(description.cost);
  console.locate(24, 1);
  console.print("SPECIAL REQUIREMENTS NEEDED = ");
  console.print(description.requirements);
}

void drawMissingFilePage(console::Console& console, const CatalogueState& state) {
  drawPageTop(console, state);
  console.locate(25, 1);
  console.setColours(kLightRed, kBlue);
  console.print("ESC to return");
  console.addClickPlace(25, 1, 13, console::ordinaryKey(console::ascii::kEscape));
  console.setColours(kLightGrey, kBlue);
  console.locate(11, 1);
  console.print("  The catalog description database (CATDB.DAT) is missing.  No program");
  console.locate(12, 1);
  console.print("  descriptions are available.");
}

}  // namespace

void showDescription(console::Console& console, CatalogueState& state) {
  state.returnFlag = true;
  const std::optional<Description> description =
      readDescription(console, descriptionRecordOf(state.currentProduct));
  if (description) {
    drawDescriptionPage(console, state, *description);
  } else {
    drawMissingFilePage(console, state);
  }
  console.setColours(kBlack, kBlack);
  while (console::firstCode(console.waitKey()) != console::ascii::kEscape) {
  }
}

}  // namespace catalogue
