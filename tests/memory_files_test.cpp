// SPDX-License-Identifier: MIT
// The browser edition's files by name, here on a scratch folder of the
// native file system (in the browser, the same calls reach its in-memory
// one).
#include "web/memory_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "console/failure.h"

namespace {

namespace fs = std::filesystem;
using console::FileInfo;

class MemoryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/memoryfiles-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  static std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string failureOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const console::Failure& failure) {
      return failure.what();
    }
    return "no failure";
  }
  std::string folder_;
};

TEST_F(MemoryFiles, ReplacesAWholeFileAndLeavesNothingElseBehind) {
  const std::string order = path("order.txt");
  web::memoryReplaceFile(order, std::string("first\r\n\f", 8));
  web::memoryReplaceFile(order, std::string("second\r\n\0\f", 10));
  EXPECT_EQ(slurp(order), std::string("second\r\n\0\f", 10));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(MemoryFiles, AFailedWriteNamesTheFaultAndLeavesNoTemporaryFile) {
  EXPECT_EQ(failureOf([&] { web::memoryReplaceFile(path("no-such-folder/order.txt"), "x"); }),
            "Path/File access error");
  // A folder in the way of the name: the rename fails, the temporary goes.
  fs::create_directory(path("order.txt"));
  fs::create_directory(path("order.txt/inside"));
  EXPECT_EQ(failureOf([&] { web::memoryReplaceFile(path("order.txt"), "x"); }),
            "Path/File access error");
  EXPECT_FALSE(fs::exists(path("order.txt.new")));
}

TEST_F(MemoryFiles, InspectsByNameOrIgnoringCase) {
  web::memoryReplaceFile(path("CatDB.dat"), std::string(1466 * 2, 'x'));
  fs::create_directory(path("folder"));

  struct InspectCase {
    const char* name;
    bool ignoreCase;
    FileInfo::State state;
    std::uint64_t length;
    const char* foundAs;
  };
  const InspectCase cases[] = {
      {"CatDB.dat", false, FileInfo::State::Readable, 2932, "CatDB.dat"},
      {"catdb.dat", false, FileInfo::State::Missing, 0, "catdb.dat"},
      {"catdb.dat", true, FileInfo::State::Readable, 2932, "CatDB.dat"},
      {"other.dat", true, FileInfo::State::Missing, 0, "other.dat"},
      {"folder", false, FileInfo::State::Unreadable, 0, "folder"},
  };
  for (const InspectCase& inspectCase : cases) {
    const FileInfo info = web::memoryInspectFile(path(inspectCase.name), inspectCase.ignoreCase);
    EXPECT_EQ(info.state, inspectCase.state) << inspectCase.name;
    EXPECT_EQ(info.length, inspectCase.length) << inspectCase.name;
    EXPECT_EQ(info.name, path(inspectCase.foundAs)) << inspectCase.name;
  }
}

TEST_F(MemoryFiles, ReadsAnyWindowOfAFile) {
  const std::string records = path("records.dat");
  web::memoryReplaceFile(records, "0123456789");
  struct ReadCase {
    std::uint64_t offset;
    std::size_t length;
    const char* bytes;
  };
  const ReadCase cases[] = {
      {0, 4, "0123"}, {6, 4, "6789"}, {8, 4, "89"}, {10, 4, ""}, {1ULL << 62U, 4, ""},
  };
  for (const ReadCase& readCase : cases) {
    EXPECT_EQ(web::memoryReadFile(records, readCase.offset, readCase.length), readCase.bytes)
        << "from " << readCase.offset;
  }
  EXPECT_EQ(failureOf([&] { web::memoryReadFile(path("missing.dat"), 0, 4); }),
            "Path/File access error");
}

TEST_F(MemoryFiles, DeletesAFileAndSaysWhenThereIsNone) {
  const std::string empty = path("catdb.dat");
  web::memoryReplaceFile(empty, "");
  web::memoryDeleteFile(empty);
  EXPECT_FALSE(fs::exists(empty));
  EXPECT_EQ(failureOf([&] { web::memoryDeleteFile(empty); }), "File not found");
}

}  // namespace
