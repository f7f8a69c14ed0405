// SPDX-License-Identifier: MIT
// tallybook as `cmake --install` or the package lays it out: PREFIX/bin
// for the binary, PREFIX/share/tallybook for its descriptions. Started from
// an empty folder it finds them beside itself, whatever the prefix; a
// description file in the current folder still comes first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "description_records.h"
#include "keys.h"
#include "plain_run.h"
#include "scratch_folder.h"
#include "tallybook_steps.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A prefix of its own, as an install would fill it; removed with `holder`.
fs::path installUnder(const ScratchFolder& holder) {
  const fs::path prefix = holder.work() / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "tallybook");
  fs::copy_file(TALLYBOOK_BINARY, prefix / "bin" / "tallybook");
  fs::copy_file(CATDB_FILE, prefix / "share" / "tallybook" / "catdb.dat");
  return prefix;
}

TEST(InstalledLayout, DescriptionsFromTheDataFolderThenTheCurrentFoldersFirst) {
  ScratchFolder folder;
  ScratchFolder holder;
  const fs::path prefix = installUnder(holder);
  const fs::path installed = prefix / "share" / "tallybook" / "catdb.dat";
  const std::string installedBytes = readFile(installed);

  Launch how = tallybook::launch();
  how.binary = (prefix / "bin" / "tallybook").string();
  auto program = tallybook::start(folder, how);
  const VirtualScreen& screen = program->screen();
  tallybook::openCategory(*program, '2');
  program->press(key::kRight);
  program->press(key::kDown);  // product 13

  tallybook::openDescription(*program, key::kF2);
  EXPECT_TRUE(showsDescription(screen, recordFrom(installedBytes, recordOfProduct(13))));
  tallybook::closeDescription(*program);

  // A file put in the current folder is read from the next showing on.
  std::string local;
  for (int number = 1; number <= 47; ++number) local += makeRecord(markedRecord(number, "local"));
  writeFile(folder.work() / "catdb.dat", local);
  tallybook::openDescription(*program, key::kF2);
  EXPECT_TRUE(showsDescription(screen, markedRecord(recordOfProduct(13), "local")));
  tallybook::closeDescription(*program);

  // An empty one there is removed, and the installed one shown again.
  writeFile(folder.work() / "catdb.dat", "");
  tallybook::openDescription(*program, key::kF2);
  EXPECT_TRUE(showsDescription(screen, recordFrom(installedBytes, recordOfProduct(13))));
  tallybook::closeDescription(*program);

  tallybook::backToMenu(*program);
  program->send(key::kEscape);
  const auto status = program->waitForExit();
  EXPECT_TRUE(status && status->exited && status->code == 0) << describe(status);
  EXPECT_TRUE(folder.workFiles().empty());
  EXPECT_EQ(readFile(installed), installedBytes);
}

// The binary's own place decides, links resolved: a link to it elsewhere
// (as in a folder on PATH) still finds the data beside the real binary.
TEST(InstalledLayout, HelpNamesTheDataFolderBesideTheRealBinary) {
  ScratchFolder folder;
  ScratchFolder holder;
  const fs::path prefix = installUnder(holder);
  fs::create_directories(holder.work() / "links");
  fs::create_symlink(prefix / "bin" / "tallybook", holder.work() / "links" / "tallybook");
  const std::string expected =
      (fs::canonical(prefix) / "share" / "tallybook" / "catdb.dat").string();

  for (const fs::path& binary :
       {prefix / "bin" / "tallybook", holder.work() / "links" / "tallybook"}) {
    SCOPED_TRACE(binary.string());
    const PlainRun run = runPlain(binary.string(), {"--help"}, folder.work().string());
    EXPECT_TRUE(run.status && run.status->exited && run.status->code == 0) << describe(run.status);
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
  }
}

// --help names a data folder only where there is one. A build's binary
// has none beside it, so its help names the build's own copy instead; a
// binary with neither names no folder at all.
TEST(InstalledLayout, HelpNamesOnlyADataFolderThatExists) {
  ScratchFolder folder;
  ScratchFolder holder;
  const fs::path alone = holder.work() / "bin" / "tallybook";
  fs::create_directories(alone.parent_path());
  fs::copy_file(TALLYBOOK_BINARY, alone);
  const fs::path build = fs::canonical(fs::path(TALLYBOOK_BINARY).parent_path());
  const std::string missingFolder = (fs::canonical(holder.work()) / "share" / "tallybook").string();

  struct Case {
    fs::path binary;
    std::string named;    // a path the help must name, or ""
    std::string unnamed;  // one it must not name
  };
  const Case cases[] = {
      {TALLYBOOK_BINARY, (build / "catdb.dat").string(), "share/tallybook"},
      {alone, "", missingFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binary.string());
    const PlainRun run = runPlain(c.binary.string(), {"--help"}, folder.work().string());
    EXPECT_TRUE(run.status && run.status->exited && run.status->code == 0) << describe(run.status);
    EXPECT_NE(run.out.find("none is installed"), std::string::npos) << run.out;
    if (!c.named.empty()) {
      EXPECT_NE(run.out.find(c.named), std::string::npos) << run.out;
    }
    EXPECT_EQ(run.out.find(c.unnamed), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace e2e
