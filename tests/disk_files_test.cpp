// SPDX-License-Identifier: MIT
// Files on a real disk, in a scratch folder, and the answer of lpstat.
#include "terminal/disk_files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "console/failure.h"
#include "terminal/helper_process.h"
#include "terminal/print_queue.h"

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

// A pipe or a device where a file is opened by name is refused at once, with
// the words a folder there gets, never waited on: a pipe with no reader, one
// with a reader, and a link to a device.
TEST_F(DiskFiles, APipeOrADeviceIsRefusedAtOnceAsAFolderIs) {
  ASSERT_EQ(::mkfifo("lonely.pipe", 0644), 0);
  ASSERT_EQ(::mkfifo("heard.pipe", 0644), 0);
  const int reader = ::open("heard.pipe", O_RDWR | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fs::create_symlink("/dev/null", "device.txt");
  for (const char* name : {"lonely.pipe", "heard.pipe", "device.txt"}) {
    SCOPED_TRACE(name);
    for (const bool saving : {true, false}) {
      try {
        if (saving) {
          diskReplaceFile(name, "form");
        } else {
          diskReadFile(name, 0, 10);
        }
        ADD_FAILURE() << "not refused";
      } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Path/File access error");
      }
    }
  }
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo("lonely.pipe"));
  EXPECT_TRUE(fs::is_symlink("device.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
}

// Printing without a print queue appends to lpt1.txt: a pipe there is
// refused at once, and a job that does not fit is cut off again, so the
// file keeps the earlier jobs and no part of this one.
class Spooling : public DiskFiles {
 protected:
  void SetUp() override {
    DiskFiles::SetUp();
    const char* path = std::getenv("PATH");
    previousPath_ = path != nullptr ? path : "";
    ::setenv("PATH", folder_.c_str(), 1);  // no lpstat: no queue
  }
  void TearDown() override {
    ::setenv("PATH", previousPath_.c_str(), 1);
    DiskFiles::TearDown();
  }
  std::string previousPath_;
};

TEST_F(Spooling, APipeForLpt1IsADeviceFaultAtOnce) {
  ASSERT_EQ(::mkfifo("lpt1.txt", 0644), 0);
  try {
    submitPrintJob("job\f", "Job");
    FAIL() << "printing into a pipe must fail";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Device fault");
  }
}

TEST_F(Spooling, AJobThatDoesNotFitIsCutOffAgain) {
  { std::ofstream("lpt1.txt", std::ios::binary) << "earlier job\f"; }
  // The disk "fills" at 100 bytes: the file may not grow past them. A child
  // process, so that the limit stays there.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int outcome = 1;
    try {
      submitPrintJob(std::string(500, 'x') + "\f", "Long job");
    } catch (const Failure& failure) {
      outcome = std::string(failure.what()) == "Device fault" ? 0 : 2;
    }
    ::_exit(outcome);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not a Device fault";
  EXPECT_EQ(slurp("lpt1.txt"), "earlier job\f");
  submitPrintJob("next job\f", "Next job");
  EXPECT_EQ(slurp("lpt1.txt"), "earlier job\fnext job\f");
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

// Saving over what an ordinary user already has: the program runs as that
// user, not as root (which may write anything), so each case runs in a child
// process that gives up root first when the tests have it.
class SavingAsAUser : public ::testing::Test {
 protected:
  static constexpr uid_t kNobody = 65534;
  static bool asRoot() { return ::geteuid() == 0; }

  void SetUp() override {
    char pattern[] = "/tmp/saving-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::permissions(folder_, fs::perms(0755));
    own(folder_);
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms(0755));
    fs::remove_all(folder_);
  }

  fs::path at(const std::string& name) const { return folder_ / name; }
  // Gives a path (not what a link points to) to the user the case runs as.
  void own(const fs::path& path) const {
    if (asRoot()) {
      ASSERT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0) << path;
    }
  }
  void makeFile(const std::string& name, const std::string& contents, unsigned mode) const {
    { std::ofstream(at(name), std::ios::binary) << contents; }
    own(at(name));
    fs::permissions(at(name), fs::perms(mode));
  }
  std::string contentsOf(const std::string& name) const {
    std::ifstream in(at(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  unsigned modeOf(const std::string& name) const {
    return static_cast<unsigned>(fs::status(at(name)).permissions());
  }

  // Saves "order.txt" in the folder as the user; "" when it worked, else
  // the failure's message.
  std::string save(const std::string& contents) const {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeFds[0]);
      std::string outcome;
      if (::chdir(folder_.c_str()) != 0) outcome = "no folder";
      if (outcome.empty() && asRoot() &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        outcome = "could not give up root";
      }
      ::umask(022);
      if (outcome.empty()) {
        try {
          diskReplaceFile("order.txt", contents);
        } catch (const Failure& failure) {
          outcome = failure.what();
        }
      }
      const ssize_t ignored = ::write(pipeFds[1], outcome.data(), outcome.size());
      static_cast<void>(ignored);
      ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string outcome;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
      outcome.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return outcome;
  }

  fs::path folder_;
};

TEST_F(SavingAsAUser, AReadOnlyFileIsRefusedAndStaysAsItWas) {
  makeFile("order.txt", "old form", 0444);
  EXPECT_EQ(save("new form"), "Permission denied");
  EXPECT_EQ(contentsOf("order.txt"), "old form");
  EXPECT_EQ(modeOf("order.txt"), 0444u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SavingAsAUser, TheFileKeepsItsMode) {
  for (unsigned mode : {0600u, 0640u, 0664u}) {
    makeFile("order.txt", "old form", mode);
    EXPECT_EQ(save("new form"), "");
    EXPECT_EQ(contentsOf("order.txt"), "new form");
    EXPECT_EQ(modeOf("order.txt"), mode);
  }
}

TEST_F(SavingAsAUser, ANewFileTakesTheUsualModeForTheUser) {
  EXPECT_EQ(save("new form"), "");
  EXPECT_EQ(contentsOf("order.txt"), "new form");
  EXPECT_EQ(modeOf("order.txt"), 0644u);  // 0666 less the umask 022
}

TEST_F(SavingAsAUser, ALinkIsFollowedAndItsTargetReplaced) {
  fs::create_directory(at("forms"));
  own(at("forms"));
  makeFile("forms/target.txt", "old form", 0640);
  fs::create_symlink("forms/target.txt", at("order.txt"));
  own(at("order.txt"));
  EXPECT_EQ(save("new form"), "");
  EXPECT_TRUE(fs::is_symlink(at("order.txt")));
  EXPECT_EQ(contentsOf("forms/target.txt"), "new form");
  EXPECT_EQ(modeOf("forms/target.txt"), 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(at("forms")), fs::directory_iterator()), 1);
}

TEST_F(SavingAsAUser, ALinkToAFileNotYetThereMakesIt) {
  fs::create_symlink("made.txt", at("order.txt"));
  own(at("order.txt"));
  EXPECT_EQ(save("new form"), "");
  EXPECT_TRUE(fs::is_symlink(at("order.txt")));
  EXPECT_EQ(contentsOf("made.txt"), "new form");
}

TEST_F(SavingAsAUser, AFileWithTwoNamesIsWrittenUnderBoth) {
  makeFile("order.txt", "old form", 0644);
  fs::create_hard_link(at("order.txt"), at("copy.txt"));
  EXPECT_EQ(save("new form"), "");
  EXPECT_EQ(contentsOf("copy.txt"), "new form");
  EXPECT_EQ(fs::hard_link_count(at("order.txt")), 2u);
}

TEST_F(SavingAsAUser, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
  makeFile("order.txt", "old form, which was longer", 0644);
  fs::permissions(folder_, fs::perms(0555));
  EXPECT_EQ(save("new form"), "");
  EXPECT_EQ(contentsOf("order.txt"), "new form");
}

TEST_F(SavingAsAUser, NoFileInAFolderTheUserMayNotWriteIsPermissionDenied) {
  fs::permissions(folder_, fs::perms(0555));
  EXPECT_EQ(save("new form"), "Permission denied");
  EXPECT_FALSE(fs::exists(at("order.txt")));
}

// A folder open to all with the sticky bit, as /tmp is: a link another user
// planted there under the name the user saves to is not followed (the
// kernel's rule for such folders, fs.protected_symlinks), so the file it
// points at, which the saving user could write, is left alone.
TEST_F(SavingAsAUser, ALinkAnotherUserPlantedInAStickyFolderIsNotFollowed) {
  if (!asRoot()) GTEST_SKIP() << "needs files of two other users, which only root can make";
  std::ifstream setting("/proc/sys/fs/protected_symlinks");
  int protectedLinks = 0;
  if (!(setting >> protectedLinks) || protectedLinks != 1) {
    GTEST_SKIP() << "the kernel does not protect links in sticky folders here";
  }
  constexpr uid_t kAnotherUser = 65533;
  ASSERT_EQ(::chown(folder_.c_str(), 0, 0), 0);
  fs::permissions(folder_, fs::perms(01777));
  { std::ofstream(at("victim.txt")) << "victim's own words"; }
  fs::permissions(at("victim.txt"), fs::perms(0666));
  fs::create_symlink(at("victim.txt"), at("order.txt"));
  ASSERT_EQ(::lchown(at("order.txt").c_str(), kAnotherUser, kAnotherUser), 0);
  EXPECT_EQ(save("new form"), "Permission denied");
  EXPECT_EQ(contentsOf("victim.txt"), "victim's own words");
  EXPECT_TRUE(fs::is_symlink(at("order.txt")));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(SavingAsAUser, SomeoneElsesWritableFileKeepsItsOwner) {
  if (!asRoot()) GTEST_SKIP() << "needs a file of another user, which only root can make";
  { std::ofstream(at("order.txt")) << "old form"; }
  fs::permissions(at("order.txt"), fs::perms(0666));  // root's file, writable by all
  EXPECT_EQ(save("new form"), "");
  EXPECT_EQ(contentsOf("order.txt"), "new form");
  struct stat status {};
  ASSERT_EQ(::stat(at("order.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 0u);
}

TEST(WriteFailureMessage, SaysWhatTheUserCanActOn) {
  EXPECT_STREQ(writeFailureMessage(ENOSPC), "Disk full");
  EXPECT_STREQ(writeFailureMessage(EFBIG), "Disk full");
  EXPECT_STREQ(writeFailureMessage(EACCES), "Permission denied");
  EXPECT_STREQ(writeFailureMessage(EROFS), "Permission denied");
  EXPECT_STREQ(writeFailureMessage(EISDIR), "Path/File access error");
}

TEST(PrintQueue, TimeLimitsAreWholeSecondsOrTheUsualOne) {
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  const milliseconds usual = seconds(30);
  const std::pair<const char*, milliseconds> cases[] = {
      {nullptr, usual}, {"", usual},      {"1", seconds(1)}, {"3600", seconds(3600)},
      {"0", usual},     {"3601", usual},  {"1.5", usual},    {"-1", usual},
      {"2s", usual},    {"99999", usual},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value == nullptr ? "unset" : value);
    EXPECT_EQ(timeLimitSetting(value, usual), expected);
  }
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
