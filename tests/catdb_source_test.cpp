// SPDX-License-Identifier: MIT
// The description file generator: the source format, the record layout the
// description page reads, the refusals, and the file the build produced.
#include "tools/catdb_source.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/product_titles.h"

namespace {

namespace fs = std::filesystem;

std::string recordText(int number) {
  const std::string n = std::to_string(number);
  return "=== record " + n + "\ntitle: Program " + n + "\ncost: $7.50\nrequires: Printer\n---\n" +
         "  Description of program " + n + ".\n";
}

// All 47 records in order; `replaced` swaps in other text for some of them
// ("" leaves a record out).
std::string sourceWith(const std::map<int, std::string>& replaced = {}) {
  std::string source = "# a comment before the first record\n\n";
  for (int number = 1; number <= catdb::kRecordCount; ++number) {
    const auto found = replaced.find(number);
    source += found != replaced.end() ? found->second : recordText(number);
  }
  return source;
}

std::string_view field(std::string_view file, int record, std::size_t offset, std::size_t width) {
  return file.substr(static_cast<std::size_t>(record - 1) * catdb::kRecordSize + offset, width);
}

std::string padded(std::string_view text, std::size_t width) {
  std::string result(text);
  result.resize(width, ' ');
  return result;
}

std::string trimmedRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- layout

TEST(CatdbLayout, RecordFieldsLieWhereTheDescriptionPageReadsThem) {
  EXPECT_EQ(catdb::kCostOffset, 1404u);
  EXPECT_EQ(catdb::kRequirementsOffset, 1411u);
  EXPECT_EQ(catdb::kTitleOffset, 1436u);
  EXPECT_EQ(catdb::kRecordSize, 1466u);
  EXPECT_EQ(catdb::kFileSize, 68902u);
}

// ---------------------------------------------------------------- parsing

TEST(CatdbSource, ReadsFieldsAndKeepsTheLeadingBlanksOfDescriptionLines) {
  const std::string record5 =
      "=== record 5\n"
      "requires:   Color monitor, printer   \n"
      "title:   Library Card Catalog\n"
      "\n"
      "cost: $15.00\n"
      "---\n"
      "\n"
      "  First line, indented.   \n"
      "# an editor's note, not part of the text\n"
      "Second line.\r\n"
      "\n"
      "\n";
  const catdb::ParsedSource parsed = catdb::parseSource(sourceWith({{5, record5}}));
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
  ASSERT_EQ(parsed.records.size(), 47u);
  const catdb::DescriptionRecord& record = parsed.records[4];
  EXPECT_EQ(record.title, "Library Card Catalog");
  EXPECT_EQ(record.cost, "$15.00");
  EXPECT_EQ(record.requirements, "Color monitor, printer");
  EXPECT_EQ(record.lines,
            (std::vector<std::string>{"", "  First line, indented.", "Second line."}));
  EXPECT_EQ(parsed.records[0].title, "Program 1");
  EXPECT_EQ(parsed.records[46].title, "Program 47");
}

TEST(CatdbSource, RecordsMayComeInAnyOrder) {
  std::string source;
  for (int number = catdb::kRecordCount; number >= 1; --number) source += recordText(number);
  const catdb::ParsedSource parsed = catdb::parseSource(source);
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
  for (int number = 1; number <= catdb::kRecordCount; ++number) {
    EXPECT_EQ(parsed.records[static_cast<std::size_t>(number - 1)].title,
              "Program " + std::to_string(number));
  }
}

TEST(CatdbSource, FieldsOfExactlyTheirWidthAreAccepted) {
  const std::string longest = "=== record 9\ntitle: " + std::string(30, 'T') +
                              "\ncost: $200.00\nrequires: " + std::string(25, 'R') + "\n---\n";
  std::string withLines = longest;
  for (int line = 0; line < 18; ++line) withLines += std::string(78, 'd') + "\n";
  const catdb::ParsedSource parsed = catdb::parseSource(sourceWith({{9, withLines}}));
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
  EXPECT_EQ(parsed.records[8].lines.size(), 18u);
}

TEST(CatdbSource, EmptyRequirementsAndEmptyDescriptionAreAccepted) {
  const catdb::ParsedSource parsed =
      catdb::parseSource(sourceWith({{3, "=== record 3\ntitle: Quiet\ncost: $7.50\nrequires:\n"}}));
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
  EXPECT_EQ(parsed.records[2].requirements, "");
  EXPECT_TRUE(parsed.records[2].lines.empty());
}

struct BadSource {
  const char* name;
  std::string source;
  std::string expectedMessage;  // a part of the first error's message
  int expectedLine;             // 0: the file as a whole
};

// Line numbers: sourceWith() opens with two lines, and each record of
// recordText() takes six, so record k starts on line 6k - 3.
constexpr int recordLine(int number) { return 6 * number - 3; }

std::vector<BadSource> badSources() {
  const std::string header5 =
      "=== record 5\ntitle: Program 5\ncost: $7.50\nrequires: Printer\n---\n";
  std::string nineteenLines = header5;
  for (int line = 1; line <= 19; ++line) nineteenLines += "line " + std::to_string(line) + "\n";
  return {
      {"TitleTooLong",
       sourceWith({{5, "=== record 5\ntitle: " + std::string(31, 'x') +
                           "\ncost: $7.50\nrequires: Printer\n---\n"}}),
       "record 5: title is 31 characters long, at most 30", recordLine(5) + 1},
      {"CostTooLong",
       sourceWith({{5, "=== record 5\ntitle: T\ncost: $1000.00\nrequires: Printer\n---\n"}}),
       "record 5: cost is 8 characters long, at most 7", recordLine(5) + 2},
      {"RequirementsTooLong",
       sourceWith({{5, "=== record 5\ntitle: T\ncost: $7.50\nrequires: " + std::string(26, 'r') +
                           "\n---\n"}}),
       "record 5: requires is 26 characters long, at most 25", recordLine(5) + 3},
      {"DescriptionLineTooLong",
       sourceWith({{5, header5 + "fits\n" + std::string(79, 'd') + "\n"}}),
       "record 5: description line 2 is 79 characters long, at most 78", recordLine(5) + 6},
      {"NineteenDescriptionLines", sourceWith({{5, nineteenLines}}),
       "record 5: description has 19 lines, at most 18", recordLine(5) + 23},
      {"RecordNumberZero", sourceWith() + "=== record 0\n",
       "record 0: the record number is outside 1-47", recordLine(48)},
      {"RecordNumberBeyondTheFile", sourceWith() + "=== record 48\n",
       "record 48: the record number is outside 1-47", recordLine(48)},
      {"RecordNumberNotANumber", sourceWith({{7, "=== record seven\n"}}),
       "expected \"=== record N\"", recordLine(7)},
      {"RecordLineWithoutTheWordRecord", sourceWith({{7, "=== 7\n"}}), "expected \"=== record N\"",
       recordLine(7)},
      {"DuplicatedRecord", sourceWith() + recordText(12),
       "record 12: appears twice (first at line " + std::to_string(recordLine(12)) + ")",
       recordLine(48)},
      {"MissingRecord", sourceWith({{30, ""}}), "record 30 is missing", 0},
      {"MissingTitle", sourceWith({{5, "=== record 5\ncost: $7.50\nrequires: Printer\n---\n"}}),
       "record 5: title is missing", recordLine(5)},
      {"EmptyTitle",
       sourceWith({{5, "=== record 5\ntitle:   \ncost: $7.50\nrequires: Printer\n---\n"}}),
       "record 5: title is empty", recordLine(5) + 1},
      {"MissingCost", sourceWith({{5, "=== record 5\ntitle: T\nrequires: Printer\n---\n"}}),
       "record 5: cost is missing", recordLine(5)},
      {"MissingRequirements", sourceWith({{5, "=== record 5\ntitle: T\ncost: $7.50\n---\n"}}),
       "record 5: requires is missing", recordLine(5)},
      {"TitleGivenTwice",
       sourceWith({{5, "=== record 5\ntitle: T\ntitle: U\ncost: $7.50\nrequires: P\n---\n"}}),
       "record 5: title is given twice", recordLine(5) + 2},
      {"UnknownField",
       sourceWith({{5, "=== record 5\ntitle: T\nprice: $7.50\ncost: $7.50\nrequires: P\n---\n"}}),
       "record 5: expected \"title:\", \"cost:\", \"requires:\" or \"---\"", recordLine(5) + 2},
      {"TextBeforeTheFirstRecord", "stray text\n" + sourceWith(),
       "text before the first record line", 1},
      {"TabInADescriptionLine", sourceWith({{5, header5 + "a\tb\n"}}),
       "record 5: description line 1 has character code 9 at column 2", recordLine(5) + 5},
      {"Utf8LetterInATitle",
       sourceWith({{5, "=== record 5\ntitle: Caf\xC3\xA9\ncost: $7.50\nrequires: P\n---\n"}}),
       "record 5: title has character code 195 at column 4", recordLine(5) + 1},
      {"EmptySource", "", "record 1 is missing", 0},
  };
}

class CatdbRefusal : public ::testing::TestWithParam<BadSource> {};

TEST_P(CatdbRefusal, NamesTheRecordFieldAndLengthAndYieldsNoRecords) {
  const BadSource& bad = GetParam();
  const catdb::ParsedSource parsed = catdb::parseSource(bad.source);
  ASSERT_FALSE(parsed.errors.empty());
  EXPECT_TRUE(parsed.records.empty());
  const catdb::SourceError& first = parsed.errors.front();
  EXPECT_NE(first.message.find(bad.expectedMessage), std::string::npos) << first.message;
  EXPECT_EQ(first.line, bad.expectedLine) << first.message;
}

INSTANTIATE_TEST_SUITE_P(BadSources, CatdbRefusal, ::testing::ValuesIn(badSources()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(CatdbSource, ReportsEveryFaultNotOnlyTheFirst) {
  const catdb::ParsedSource parsed = catdb::parseSource(sourceWith(
      {{2, "=== record 2\ntitle: " + std::string(40, 't') + "\ncost: $7.50\nrequires: P\n---\n"},
       {40, ""}}));
  ASSERT_EQ(parsed.errors.size(), 2u);
  EXPECT_NE(parsed.errors[0].message.find("record 2: title is 40"), std::string::npos);
  EXPECT_EQ(parsed.errors[1].message, "record 40 is missing");
}

TEST(CatdbSource, DescribeNamesTheSourceAndLine) {
  EXPECT_EQ(catdb::describe({12, "record 2: cost is missing"}, "data/catdb.txt"),
            "data/catdb.txt:12: record 2: cost is missing");
  EXPECT_EQ(catdb::describe({0, "record 3 is missing"}, "data/catdb.txt"),
            "data/catdb.txt: record 3 is missing");
}

// ---------------------------------------------------------------- encoding

TEST(CatdbEncoding, EveryFieldIsBlankPaddedAtItsOffset) {
  const std::string record2 =
      "=== record 2\ntitle: Bus Route Planner\ncost: $15.00\nrequires: Printer\n---\n"
      "  line one\n\nline three\n";
  const catdb::ParsedSource parsed = catdb::parseSource(sourceWith({{2, record2}}));
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
  const std::string file = catdb::encodeRecords(parsed.records);
  ASSERT_EQ(file.size(), catdb::kFileSize);

  EXPECT_EQ(field(file, 2, 0, 78), padded("  line one", 78));
  EXPECT_EQ(field(file, 2, 78, 78), std::string(78, ' '));
  EXPECT_EQ(field(file, 2, 156, 78), padded("line three", 78));
  for (int line = 4; line <= 18; ++line) {
    EXPECT_EQ(field(file, 2, 78u * static_cast<std::size_t>(line - 1), 78), std::string(78, ' '))
        << "line " << line;
  }
  EXPECT_EQ(field(file, 2, 1404, 7), padded("$15.00", 7));
  EXPECT_EQ(field(file, 2, 1411, 25), padded("Printer", 25));
  EXPECT_EQ(field(file, 2, 1436, 30), padded("Bus Route Planner", 30));
  // The neighbours start and end exactly at the record boundaries.
  EXPECT_EQ(field(file, 1, 1436, 30), padded("Program 1", 30));
  EXPECT_EQ(field(file, 3, 0, 78), padded("  Description of program 3.", 78));
  EXPECT_EQ(field(file, 47, 1436, 30), padded("Program 47", 30));
}

TEST(CatdbEncoding, RefusesAWrongRecordCount) {
  std::vector<catdb::DescriptionRecord> records(46);
  EXPECT_THROW(catdb::encodeRecords(records), std::invalid_argument);
  records.resize(48);
  EXPECT_THROW(catdb::encodeRecords(records), std::invalid_argument);
}

TEST(CatdbEncoding, RefusesToCutAFieldShort) {
  struct Case {
    const char* name;
    void (*spoil)(catdb::DescriptionRecord&);
  };
  const Case cases[] = {
      {"title", [](catdb::DescriptionRecord& r) { r.title = std::string(31, 't'); }},
      {"cost", [](catdb::DescriptionRecord& r) { r.cost = std::string(8, 'c'); }},
      {"requires", [](catdb::DescriptionRecord& r) { r.requirements = std::string(26, 'r'); }},
      {"line", [](catdb::DescriptionRecord& r) { r.lines = {std::string(79, 'l')}; }},
      {"line count", [](catdb::DescriptionRecord& r) { r.lines.assign(19, "l"); }},
  };
  for (const Case& c : cases) {
    std::vector<catdb::DescriptionRecord> records(47);
    c.spoil(records[20]);
    EXPECT_THROW(catdb::encodeRecords(records), std::invalid_argument) << c.name;
  }
}

// ---------------------------------------------------------------- the tool

class MakeCatdbTool : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("make_catdb_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  // Exit code of make_catdb run on `source`, writing `output()`.
  int run(const std::string& source) {
    std::ofstream(directory_ / "catdb.txt", std::ios::binary) << source;
    const std::string command = "\"" + std::string(BUILD_DIR) + "/make_catdb\" \"" +
                                (directory_ / "catdb.txt").string() + "\" \"" + output().string() +
                                "\" 2>\"" + (directory_ / "errors.txt").string() + "\"";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path output() const { return directory_ / "catdb.dat"; }
  std::string errors() const { return readFile(directory_ / "errors.txt"); }
  std::size_t fileCount() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(directory_), fs::directory_iterator()));
  }

  fs::path directory_;
};

TEST_F(MakeCatdbTool, WritesTheEncodedRecords) {
  const std::string source = sourceWith();
  ASSERT_EQ(run(source), 0) << errors();
  EXPECT_EQ(readFile(output()), catdb::encodeRecords(catdb::parseSource(source).records));
  EXPECT_EQ(fileCount(), 3u) << "source, output and the error log; no temporary file left";
}

TEST_F(MakeCatdbTool, RefusalLeavesNoFileBehindAndNamesTheSourceLine) {
  const std::string bad = sourceWith(
      {{5, "=== record 5\ntitle: " + std::string(31, 'x') + "\ncost: $7.50\nrequires: P\n---\n"}});
  EXPECT_EQ(run(bad), 1);
  EXPECT_FALSE(fs::exists(output()));
  EXPECT_EQ(fileCount(), 2u) << "only the source and the error log";
  EXPECT_NE(errors().find("catdb.txt:" + std::to_string(recordLine(5) + 1) +
                          ": record 5: title is 31 characters long"),
            std::string::npos)
      << errors();
}

TEST_F(MakeCatdbTool, RefusalLeavesAnEarlierGoodFileAsItWas) {
  ASSERT_EQ(run(sourceWith()), 0) << errors();
  const std::string before = readFile(output());
  EXPECT_EQ(run(sourceWith({{9, ""}})), 1);
  EXPECT_EQ(readFile(output()), before);
}

// ------------------------------------------------- the built description file

// Which record each product's description page shows, and the product's
// catalogue price, for every product a category screen can highlight.
struct ProductEntry {
  int product;
  int record;
  double price;
};

std::vector<ProductEntry> productEntries() {
  std::vector<ProductEntry> entries = {
      {1, 6, 7.50},    {2, 7, 7.50},    {3, 9, 15.00},   {4, 4, 30.00},   {5, 1, 7.50},
      {6, 2, 35.00},   {7, 8, 15.00},   {10, 5, 25.00},  {11, 10, 25.00}, {12, 11, 200.00},
      {45, 3, 7.50},   {50, 44, 10.00}, {51, 44, 10.00}, {52, 45, 10.00}, {53, 45, 10.00},
      {54, 47, 10.00}, {55, 47, 10.00}, {56, 46, 10.00},
  };
  for (int module = 13; module <= 44; ++module) entries.push_back({module, module - 1, 7.50});
  return entries;
}

std::string costText(double price) {
  char text[16];
  std::snprintf(text, sizeof text, "$%.2f", price);
  return text;
}

// The part two titles share, up to the last blank before they differ:
// "Map Quiz: USA" and "Map Quiz: World" share "Map Quiz:".
std::string sharedWords(std::string_view a, std::string_view b) {
  std::size_t same = 0;
  while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
  const std::size_t blank = a.substr(0, same).find_last_of(' ');
  return std::string(blank == std::string_view::npos ? std::string_view{} : a.substr(0, blank));
}

// The file the build generated beside the programs.
std::string_view builtFile() {
  static const std::string file = readFile(fs::path(BUILD_DIR) / "catdb.dat");
  return file;
}

TEST(BuiltCatdb, Holds47RecordsOf1466Bytes) { EXPECT_EQ(builtFile().size(), 68902u); }

TEST(BuiltCatdb, IsWhatTheSourceSays) {
  const catdb::ParsedSource parsed =
      catdb::parseSource(readFile(fs::path(SOURCE_DIR) / "data" / "catdb.txt"));
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().message;
  EXPECT_TRUE(catdb::encodeRecords(parsed.records) == builtFile());
}

TEST(BuiltCatdb, EveryRecordHasATitleAndOnlyPrintableAscii) {
  ASSERT_EQ(builtFile().size(), catdb::kFileSize);
  for (int record = 1; record <= catdb::kRecordCount; ++record) {
    SCOPED_TRACE("record " + std::to_string(record));
    EXPECT_NE(trimmedRight(field(builtFile(), record, catdb::kTitleOffset, catdb::kTitleWidth)),
              "");
    for (char c : field(builtFile(), record, 0, catdb::kRecordSize)) {
      ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << "character code " << static_cast<int>(c);
    }
  }
}

TEST(BuiltCatdb, EveryRecordIsShownBySomeProductAndOnlyTitledProductsHaveOne) {
  std::vector<int> shownBy(catdb::kRecordCount + 1, 0);
  std::vector<bool> mapped(61, false);
  for (const ProductEntry& entry : productEntries()) {
    ++shownBy[static_cast<std::size_t>(entry.record)];
    mapped[static_cast<std::size_t>(entry.product)] = true;
  }
  for (int record = 1; record <= catdb::kRecordCount; ++record) {
    EXPECT_GE(shownBy[static_cast<std::size_t>(record)], 1) << "record " << record;
  }
  for (int product = 1; product <= 60; ++product) {
    EXPECT_EQ(mapped[static_cast<std::size_t>(product)], !catalogue::productTitle(product).empty())
        << "product " << product;
  }
}

TEST(BuiltCatdb, CostOfEachRecordIsThePriceOfItsProducts) {
  ASSERT_EQ(builtFile().size(), catdb::kFileSize);
  for (const ProductEntry& entry : productEntries()) {
    EXPECT_EQ(trimmedRight(field(builtFile(), entry.record, catdb::kCostOffset, catdb::kCostWidth)),
              costText(entry.price))
        << "product " << entry.product << ", record " << entry.record;
  }
}

TEST(BuiltCatdb, TitleOfEachRecordNamesItsProducts) {
  ASSERT_EQ(builtFile().size(), catdb::kFileSize);
  std::map<int, std::vector<int>> productsOfRecord;
  for (const ProductEntry& entry : productEntries()) {
    productsOfRecord[entry.record].push_back(entry.product);
  }
  for (const auto& [record, products] : productsOfRecord) {
    SCOPED_TRACE("record " + std::to_string(record));
    const std::string title =
        trimmedRight(field(builtFile(), record, catdb::kTitleOffset, catdb::kTitleWidth));
    if (products.size() == 1) {
      EXPECT_EQ(title, catalogue::productTitle(products[0]));
    } else {
      ASSERT_EQ(products.size(), 2u);
      const std::string common =
          sharedWords(catalogue::productTitle(products[0]), catalogue::productTitle(products[1]));
      ASSERT_FALSE(common.empty());
      EXPECT_EQ(title.substr(0, common.size()), common);
    }
  }
}

}  // namespace
