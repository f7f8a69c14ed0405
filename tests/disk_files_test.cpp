// Files on a real disk, in a scratch folder, and the answer of lpstat.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/disk_files.h"
#include "console/failure.h"
#include "console/print_queue.h"

namespace console {
namespace {

namespace fs = std::filesystem;

class DiskFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    char pattern[] = "/tmp/diskfiles-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }
  static std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path previous_;
  fs::path folder_;
};

TEST_F(DiskFiles, ReplaceWritesWholeAndLeavesNoTemporaryFiles) {
  diskReplaceFile("order.txt", "first\r\n");
  diskReplaceFile("order.txt", "second\r\n\f");
  EXPECT_EQ(slurp("order.txt"), "second\r\n\f");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(DiskFiles, ReplacingAFolderFailsAndLeavesNothingBehind) {
  fs::create_directory("order.txt");
  try {
    diskReplaceFile("order.txt", "form");
    FAIL() << "a folder cannot be replaced by a file";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Path/File access error");
  }
  EXPECT_TRUE(fs::is_directory("order.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(DiskFiles, InspectTellsMissingReadableAndUnreadable) {
  EXPECT_EQ(diskInspectFile("catdb.dat", true).state, FileInfo::State::Missing);
  { std::ofstream("CATDB.DAT") << "abc"; }
  EXPECT_EQ(diskInspectFile("catdb.dat", false).state, FileInfo::State::Missing);
  const FileInfo found = diskInspectFile("catdb.dat", true);
  EXPECT_EQ(found.state, FileInfo::State::Readable);
  EXPECT_EQ(found.length, 3u);
  EXPECT_EQ(found.name, "CATDB.DAT");
  EXPECT_EQ(diskReadFile("CATDB.DAT", 1, 10), "bc");
  fs::create_directory("folder.dat");
  EXPECT_EQ(diskInspectFile("folder.dat", false).state, FileInfo::State::Unreadable);
}

TEST_F(DiskFiles, DeleteMissingFileIsFileNotFound) {
  { std::ofstream("gone.dat") << ""; }
  diskDeleteFile("gone.dat");
  EXPECT_FALSE(fs::exists("gone.dat"));
  try {
    diskDeleteFile("gone.dat");
    FAIL() << "deleting a missing file must fail";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "File not found");
  }
}

TEST(WriteFailureMessage, SaysWhatTheUserCanActOn) {
  EXPECT_STREQ(writeFailureMessage(ENOSPC), "Disk full");
  EXPECT_STREQ(writeFailureMessage(EFBIG), "Disk full");
  EXPECT_STREQ(writeFailureMessage(EACCES), "Permission denied");
  EXPECT_STREQ(writeFailureMessage(EROFS), "Permission denied");
  EXPECT_STREQ(writeFailureMessage(EISDIR), "Path/File access error");
}

TEST(PrintQueue, DefaultDestinationIsReadFromLpstatsWords) {
  EXPECT_EQ(parseDefaultDestination("system default destination: PDF\n"), "PDF");
  EXPECT_EQ(parseDefaultDestination("system default destination: Office_Laser \r\n"),
            "Office_Laser");
  EXPECT_EQ(parseDefaultDestination("no system default destination\n"), std::nullopt);
  EXPECT_EQ(parseDefaultDestination("lpstat: Scheduler is not running.\n"), std::nullopt);
  EXPECT_EQ(parseDefaultDestination(""), std::nullopt);
}

}  // namespace
}  // namespace console
