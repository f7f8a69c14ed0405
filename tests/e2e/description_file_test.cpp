// SPDX-License-Identifier: MIT
// The optional description file "catdb.dat" missing, empty, short, a
// folder, or replaced while the program runs: the description page copes,
// and ESC always brings back the category screen as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "description_records.h"
#include "keys.h"
#include "output_checks.h"
#include "pc_colours.h"
#include "scratch_folder.h"
#include "screen_expectations.h"
#include "step_failure.h"
#include "tallybook_steps.h"
#include "today.h"

namespace e2e {
namespace {

using namespace pc;

std::string markedFile(int records, std::string_view version) {
  std::string bytes;
  for (int number = 1; number <= records; ++number)
    bytes += makeRecord(markedRecord(number, version));
  return bytes;
}

enum class Shows { MissingFilePage, Record, SomePage };
enum class Afterwards { Absent, Unchanged, Folder };

struct Look {
  std::string_view move;  // from the product before
  int product;
  Shows shows;
};

struct FileCase {
  std::string name;
  std::function<void(const std::filesystem::path& file)> prepare;
  std::vector<Look> looks;
  Afterwards afterwards;
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

const std::vector<FileCase> kCases = {
    {"Absent",
     [](const std::filesystem::path&) {},
     {{"", 13, Shows::MissingFilePage}},
     Afterwards::Absent},
    {"Empty",
     [](const std::filesystem::path& file) { writeFile(file, ""); },
     {{"", 13, Shows::MissingFilePage}},
     Afterwards::Absent},
    {"Folder",
     [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
     {{"", 13, Shows::SomePage}},
     Afterwards::Folder},
    // Twelve whole records and part of a thirteenth: product 13 has record
    // 12, product 14 the broken 13th, product 15 one past the end.
    {"Short",
     [](const std::filesystem::path& file) {
       writeFile(file, markedFile(13, "short").substr(0, 12 * kRecordLength + 700));
     },
     {{"", 13, Shows::Record},
      {key::kRight, 14, Shows::SomePage},
      {key::kRight, 15, Shows::SomePage}},
     Afterwards::Unchanged},
};

class DescriptionFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(DescriptionFile, DescriptionPageCopesAndEscReturnsToTheSameProduct) {
  const FileCase& scenario = GetParam();
  ScratchFolder folder;
  const std::filesystem::path file = folder.work() / "catdb.dat";
  scenario.prepare(file);
  const std::string before = readFile(file);
  auto program = tallybook::start(folder);
  const VirtualScreen& screen = program->screen();
  tallybook::openCategory(*program, '2');
  program->press(key::kRight);
  program->press(key::kDown);
  tallybook::typeQuantity(*program, "2", 15.0f);

  for (const Look& look : scenario.looks) {
    SCOPED_TRACE("product " + std::to_string(look.product));
    if (!look.move.empty()) program->press(look.move);
    const tallybook::Place place = tallybook::placeOf(look.product);
    const std::string field = screen.text(place.row, place.fieldColumn, 3);
    const Snapshot category = snapshot(screen);

    tallybook::openDescription(*program, key::kF2Numbered);
    switch (look.shows) {
      case Shows::MissingFilePage:
        EXPECT_TRUE(showsMissingFilePage(screen));
        break;
      case Shows::Record:
        EXPECT_TRUE(showsDescription(screen, recordFrom(before, recordOfProduct(look.product))));
        break;
      case Shows::SomePage:
        EXPECT_TRUE(everyCellPrintable(screen));
        break;
    }
    EXPECT_TRUE(shownAt(screen, 2, 35, todayAsShown(), kGreen, kBlue));
    // Keys but ESC change nothing on either page.
    const Snapshot page = snapshot(screen);
    program->press("x");
    program->press(key::kEnter);
    EXPECT_TRUE(sameScreen(page, snapshot(screen)));

    tallybook::closeDescription(*program);
    EXPECT_TRUE(sameScreen(category, snapshot(screen)));
    EXPECT_TRUE(shownAt(screen, place.row, place.fieldColumn, field, kBlue, kLightGrey));
  }
  EXPECT_TRUE(textAt(screen, 25, 70, "$    15.00"));

  switch (scenario.afterwards) {
    case Afterwards::Absent:
      EXPECT_FALSE(std::filesystem::exists(file));
      break;
    case Afterwards::Unchanged:
      EXPECT_EQ(readFile(file), before);
      break;
    case Afterwards::Folder:
      EXPECT_TRUE(std::filesystem::is_directory(file));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, DescriptionFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FileCase>& param) {
                           return param.param.name;
                         });

TEST(DescriptionFileReplaced, EachShowingReadsTheFileAsItIsThen) {
  ScratchFolder folder;
  const std::filesystem::path file = folder.work() / "catdb.dat";
  writeFile(file, markedFile(47, "first"));
  auto program = tallybook::start(folder);
  const VirtualScreen& screen = program->screen();
  tallybook::openCategory(*program, '3');
  program->press(key::kDown);  // product 51, record 44

  tallybook::openDescription(*program, key::kF2);
  EXPECT_TRUE(showsDescription(screen, markedRecord(44, "first")));
  tallybook::closeDescription(*program);

  // Replaced whole, as a new version would be put in place.
  writeFile(folder.tmp() / "catdb.new", markedFile(47, "second"));
  std::filesystem::rename(folder.tmp() / "catdb.new", file);
  tallybook::openDescription(*program, key::kEnter);
  EXPECT_TRUE(showsDescription(screen, markedRecord(44, "second")));
  tallybook::closeDescription(*program);

  std::filesystem::remove(file);
  tallybook::openDescription(*program, key::kF2);
  EXPECT_TRUE(showsMissingFilePage(screen));
  tallybook::closeDescription(*program);

  // Rewritten in place.
  writeFile(file, markedFile(47, "third"));
  program->press(key::kDown);  // product 52, record 45
  tallybook::openDescription(*program, key::kF2);
  EXPECT_TRUE(showsDescription(screen, markedRecord(45, "third")));
  tallybook::closeDescription(*program);
  EXPECT_TRUE(shownAt(screen, 8, 56, "  0", kBlue, kLightGrey));
}

// Bytes that a terminal would act on, read from the file: each must show as
// its code page 437 picture, never reach the terminal as itself.
TEST(DescriptionFileBytes, ControlBytesShowAsTheirPictures) {
  ScratchFolder folder;
  DescriptionRecord record = markedRecord(12, "raw");
  record.lines[0] = std::string("Ctl:\x1b[2J\x07\r\n\0\x9b\xff\x08\x7f", 16) + "end";
  record.title = "\x1b]0;x\x07Title";
  std::string file = markedFile(11, "raw") + makeRecord(record);
  writeFile(folder.work() / "catdb.dat", file);
  auto program = tallybook::start(folder);
  tallybook::openCategory(*program, '2');
  program->press(key::kRight);
  program->press(key::kDown);  // product 13, record 12
  const std::size_t mark = program->output().size();
  const int bells = program->screen().bells();

  tallybook::openDescription(*program, key::kF2);
  const VirtualScreen& screen = program->screen();
  EXPECT_TRUE(textAt(screen, 4, 1, "Ctl:\u2190[2J\u2022\u266A\u25D9 \u00A2\u00A0\u25D8\u2302end"));
  EXPECT_TRUE(textAt(screen, 3, (80 - 11) / 2 - 1, "\u2190]0;x\u2022Title"));
  EXPECT_EQ(strayControl(std::string_view(program->output()).substr(mark), false), "");
  EXPECT_EQ(screen.bells(), bells);
  EXPECT_TRUE(everyCellPrintable(screen));
  EXPECT_TRUE(shownAt(screen, 25, 1, "ESC to return", kRed, kBlue));
  tallybook::closeDescription(*program);
}

}  // namespace
}  // namespace e2e
