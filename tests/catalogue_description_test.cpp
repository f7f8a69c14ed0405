// SPDX-License-Identifier: MIT
// The description page: which record a product shows, how the page is laid
// out, the missing-file page, and the way back to the category screen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue_test_support.h"

namespace catalogue::test {
namespace {

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A record whose every field names the record it belongs to, and whose
// lines say which copy of the file it came from.
std::string record(int number, const std::string& copy = "Record") {
  const std::string k = std::to_string(number);
  std::string bytes;
  for (int line = 1; line <= 18; ++line) {
    bytes += padded(copy + " " + k + " line " + std::to_string(line), 78);
  }
  bytes += padded("$" + k + ".00", 7);
  bytes += padded("Needs " + k, 25);
  bytes += padded("Title " + k, 30);
  return bytes;
}

std::string descriptionFile(int records, const std::string& copy = "Record") {
  std::string bytes;
  for (int k = 1; k <= records; ++k) bytes += record(k, copy);
  return bytes;
}

// Opens the category screen on `product` and presses F2 (or the key
// given), then `more` keys.
struct DescriptionRun : TallyRun {
  explicit DescriptionRun(Keys more = {}, KeyCode open = kF2)
      : TallyRun(Keys{std::move(open)} + more) {}

  void showProduct(int product) {
    const ScreenId screen = product <= 9    ? ScreenId::SchoolsCategory
                            : product <= 45 ? ScreenId::TeachersCategory
                                            : ScreenId::StudentsCategory;
    startOn(screen, product);
  }
  // The page as it stood when it waited for its first key.
  const Frame& page() const { return shot(1); }
};

TEST(DescriptionPage, ProductsShowTheirRecords) {
  struct Case {
    int product;
    int record;
  };
  const std::vector<Case> cases = {
      {5, 1},   {6, 2},   {45, 3},  {4, 4},   {10, 5},  {1, 6},   {2, 7},
      {7, 8},   {3, 9},   {11, 10}, {12, 11}, {13, 12}, {44, 43}, {50, 44},
      {51, 44}, {52, 45}, {53, 45}, {56, 46}, {54, 47}, {55, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    DescriptionRun run;
    run.backend.files()["catdb.dat"] = descriptionFile(47);
    run.showProduct(c.product);
    const std::string k = std::to_string(c.record);
    EXPECT_EQ(text(run.page(), 4, 1, 80), padded("Record " + k + " line 1", 80));
    EXPECT_EQ(text(run.page(), 23, 1, 14), padded("COST = $" + k + ".00", 14));
    EXPECT_TRUE(run.state.returnFlag);
  }
}

TEST(DescriptionPage, Layout) {
  std::string first = record(1);
  first.replace(78 * 17, 6, "\x1b[2J\x07\xff");  // read bytes show as glyphs only
  DescriptionRun run;
  run.backend.files()["catdb.dat"] = first + record(2);
  run.order(5, 2);
  run.showProduct(5);
  const Frame& page = run.page();

  EXPECT_EQ(text(page, 1, 26, 28), run.state.headerLine);
  EXPECT_TRUE(hasColours(page, 1, 26, 28, 3, 1));
  EXPECT_EQ(text(page, 2, 35, 10), "03-07-1997");
  EXPECT_TRUE(hasColours(page, 2, 35, 10, 2, 1));
  // "Title 1" has six non-blanks: (80 - 6) / 2 - 1 = 36.
  EXPECT_EQ(console::rowText(page, 3), blanks(35) + padded("Title 1", 30) + blanks(15));
  EXPECT_TRUE(hasColours(page, 3, 36, 30, 12, 1));
  for (int line = 1; line <= 17; ++line) {
    EXPECT_EQ(console::rowText(page, line + 3),
              padded("Record 1 line " + std::to_string(line), 80));
    EXPECT_TRUE(hasColours(page, line + 3, 1, 78, 7, 1));
  }
  EXPECT_EQ(console::rowText(page, 21), padded("\x1b[2J\x07\xff"
                                               " 1 line 18",
                                               80));
  EXPECT_EQ(console::rowText(page, 22), blanks(80));
  EXPECT_EQ(console::rowText(page, 23), padded("COST = $1.00", 80));
  EXPECT_EQ(console::rowText(page, 24), padded("SPECIAL REQUIREMENTS NEEDED = Needs 1", 80));
  EXPECT_TRUE(hasColours(page, 23, 1, 14, 7, 1));
  EXPECT_TRUE(hasColours(page, 24, 1, 55, 7, 1));
  // The clear is in 3 on 1; "ESC to return" covers the start of the
  // category screen's footer, whose total stays.
  EXPECT_TRUE(hasColours(page, 22, 1, 80, 3, 1));
  EXPECT_EQ(text(page, 25, 1, 13), "ESC to return");
  EXPECT_TRUE(hasColours(page, 25, 1, 13, 4, 1));
  EXPECT_EQ(text(page, 25, 57, 23), "Total so far $    15.00");
}

TEST(DescriptionPage, TitleColumnCountsNonBlanks) {
  struct Case {
    std::string title;
    int column;
  };
  const std::vector<Case> cases = {
      {blanks(30), 39},           {"ABCDEFGHIJ" + blanks(20), 34},
      {std::string(30, 'T'), 24}, {std::string(29, 'T') + " ", 24},
      {"A B C" + blanks(25), 37},  // inner blanks do not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::string bytes = record(1);
    bytes.replace(1436, 30, c.title);
    DescriptionRun run;
    run.backend.files()["catdb.dat"] = bytes;
    run.showProduct(5);
    EXPECT_EQ(text(run.page(), 3, c.column, 30), c.title);
    EXPECT_TRUE(hasColours(run.page(), 3, 1, c.column - 1, 3, 1));
    EXPECT_TRUE(hasColours(run.page(), 3, c.column, 30, 12, 1));
  }
}

TEST(DescriptionPage, MissingFilePage) {
  struct Case {
    const char* what;
    void (*prepare)(console::ScriptedBackend&);
    std::size_t filesAfter;
  };
  const std::vector<Case> cases = {
      {"absent", [](console::ScriptedBackend&) {}, 0},
      {"empty", [](console::ScriptedBackend& b) { b.files()["catdb.dat"] = ""; }, 0},
      {"empty, in capitals", [](console::ScriptedBackend& b) { b.files()["CATDB.DAT"] = ""; }, 0},
      {"a folder", [](console::ScriptedBackend& b) { b.unreadable().insert("catdb.dat"); }, 0},
      {"unreadable",
       [](console::ScriptedBackend& b) {
         b.files()["catdb.dat"] = record(1);
         b.unreadable().insert("catdb.dat");
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DescriptionRun run(Keys{kF1, kEnter} + typed("x"));
    c.prepare(run.backend);
    const std::set<std::string> unreadableBefore = run.backend.unreadable();
    run.showProduct(10);

    const Frame& page = run.page();
    EXPECT_EQ(text(page, 1, 26, 28), run.state.headerLine);
    EXPECT_EQ(console::rowText(page, 3), blanks(80));
    EXPECT_EQ(console::rowText(page, 11),
              padded("  The catalog description database (CATDB.DAT) is missing.  No program", 80));
    EXPECT_EQ(console::rowText(page, 12), padded("  descriptions are available.", 80));
    EXPECT_TRUE(hasColours(page, 11, 1, 70, 7, 1));
    EXPECT_TRUE(hasColours(page, 12, 1, 29, 7, 1));
    EXPECT_TRUE(hasColours(page, 10, 1, 80, 3, 1));
    EXPECT_EQ(text(page, 25, 1, 13), "ESC to return");
    EXPECT_TRUE(hasColours(page, 25, 1, 13, 12, 1));
    // Other keys leave the page as it is.
    EXPECT_EQ(run.backend.snapshots().size(), 5u);
    EXPECT_EQ(run.last(), page);

    EXPECT_EQ(run.backend.files().size(), c.filesAfter);
    EXPECT_EQ(run.backend.unreadable(), unreadableBefore);
  }
}

TEST(DescriptionPage, FileNameInAnyCase) {
  DescriptionRun run;
  run.backend.files()["CatDB.Dat"] = descriptionFile(3);
  run.showProduct(45);
  EXPECT_EQ(text(run.page(), 4, 1, 16), "Record 3 line 1 ");
  EXPECT_EQ(run.backend.files().size(), 1u);
}

TEST(DescriptionPage, ShortFileShowsMissingBytesAsBlanks) {
  DescriptionRun partRecord;
  partRecord.backend.files()["catdb.dat"] = record(1) + record(2).substr(0, 100);
  partRecord.showProduct(6);  // record 2
  EXPECT_EQ(console::rowText(partRecord.page(), 4), padded("Record 2 line 1", 80));
  EXPECT_EQ(console::rowText(partRecord.page(), 5),
            padded("Record 2 line 2", 80).substr(0, 22) + blanks(58));
  EXPECT_EQ(console::rowText(partRecord.page(), 23), padded("COST = ", 80));
  EXPECT_EQ(text(partRecord.page(), 3, 39, 30), blanks(30));

  DescriptionRun pastTheEnd;
  pastTheEnd.backend.files()["catdb.dat"] = record(1);
  pastTheEnd.showProduct(45);  // record 3
  for (int row = 3; row <= 22; ++row)
    EXPECT_EQ(console::rowText(pastTheEnd.page(), row), blanks(80));
  EXPECT_EQ(console::rowText(pastTheEnd.page(), 24), padded("SPECIAL REQUIREMENTS NEEDED = ", 80));
}

// Installed with the program, the descriptions live in its data folder;
// a copy in the current folder comes first when it has anything in it.
TEST(DescriptionPage, CurrentFolderFirstThenTheInstalledCopy) {
  const std::string installed = "/usr/share/tallybook/catdb.dat";
  struct Case {
    const char* what;
    void (*prepare)(console::ScriptedBackend&, const std::string& installed);
    const char* shows;  // the first line of product 10's record (record 5), or "" for none
    std::set<std::string> filesAfter;
  };
  const std::vector<Case> cases = {
      {"installed only",
       [](console::ScriptedBackend& b, const std::string& i) {
         b.files()[i] = descriptionFile(47, "Installed");
       },
       "Installed 5 line 1",
       {installed}},
      {"both: the current folder's wins",
       [](console::ScriptedBackend& b, const std::string& i) {
         b.files()[i] = descriptionFile(47, "Installed");
         b.files()["CATDB.DAT"] = descriptionFile(47, "Local");
       },
       "Local 5 line 1",
       {installed, "CATDB.DAT"}},
      {"an empty one here is removed, the installed one shown",
       [](console::ScriptedBackend& b, const std::string& i) {
         b.files()[i] = descriptionFile(47, "Installed");
         b.files()["catdb.dat"] = "";
       },
       "Installed 5 line 1",
       {installed}},
      {"a folder here is passed over",
       [](console::ScriptedBackend& b, const std::string& i) {
         b.files()[i] = descriptionFile(47, "Installed");
         b.unreadable().insert("catdb.dat");
       },
       "Installed 5 line 1",
       {installed}},
      {"an empty installed one is no description, and stays",
       [](console::ScriptedBackend& b, const std::string& i) { b.files()[i] = ""; },
       "",
       {installed}},
      {"an unreadable installed one",
       [](console::ScriptedBackend& b, const std::string& i) {
         b.files()[i] = descriptionFile(47, "Installed");
         b.unreadable().insert(i);
       },
       "",
       {installed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DescriptionRun run;
    run.backend.setDataFolder("/usr/share/tallybook");
    c.prepare(run.backend, installed);
    run.showProduct(10);

    const std::string expected =
        *c.shows != 0
            ? padded(c.shows, 80)
            : padded("  The catalog description database (CATDB.DAT) is missing.  No program", 80);
    EXPECT_EQ(console::rowText(run.page(), *c.shows != 0 ? 4 : 11), expected);
    std::set<std::string> files;
    for (const auto& [name, contents] : run.backend.files()) files.insert(name);
    EXPECT_EQ(files, c.filesAfter);
  }
}

TEST(DescriptionPage, EscapeReturnsToTheSameProductAndOrder) {
  for (const KeyCode& open : {kF2, kEnter}) {
    SCOPED_TRACE(open == kF2 ? "F2" : "Enter");
    // Type 2 on product 10, move to 13, type 1; open the page, press keys
    // it ignores, then ESC.
    TallyRun run(typed("2") + Keys{kRight, kRight, kRight} + typed("1") + Keys{open} +
                 Keys{kF1, kDown, kEnter, kBackspace} + typed("5P") + Keys{kF2, kEsc});
    run.backend.files()["catdb.dat"] = descriptionFile(47);
    run.start(ScreenId::TeachersCategory);

    const std::vector<Frame>& shots = run.backend.snapshots();
    ASSERT_EQ(shots.size(), 15u);
    const Frame& beforePage = shots[5];
    EXPECT_EQ(text(shots[6], 4, 1, 16), "Record 12 line 1");
    for (std::size_t i = 7; i <= 13; ++i) EXPECT_EQ(shots[i], shots[6]) << i;
    // Drawn again in full, identical to the screen the user left.
    EXPECT_EQ(run.last(), beforePage);
    EXPECT_EQ(run.state.currentProduct, 13);
    EXPECT_FALSE(run.state.returnFlag);
    EXPECT_TRUE(hasColours(run.last(), 6, 75, 3, 1, 7));
    EXPECT_EQ(text(run.last(), 5, 36, 3), "  2");
    EXPECT_EQ(text(run.last(), 25, 70, 10), "$    57.50");
    EXPECT_EQ(run.state.product(13).quantityText, "1");
  }
}

}  // namespace
}  // namespace catalogue::test
