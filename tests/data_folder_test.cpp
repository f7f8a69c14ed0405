// SPDX-License-Identifier: MIT
// Where an installed program finds its data: the folder beside its binary.
#include "terminal/data_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace console {
namespace {

TEST(DataFolder, BesideTheBinary) {
  struct Case {
    std::string_view binary;
    std::string_view dataFromBinaries;
    std::string folder;
  };
  const std::vector<Case> cases = {
      {"/usr/bin/tallybook", "../share", "/usr/share/tallybook"},
      {"/usr/local/bin/tallybook", "../share", "/usr/local/share/tallybook"},
      {"/home/kim/.local/bin/tallybook", "../share", "/home/kim/.local/share/tallybook"},
      {"/opt/tb/bin/tallybook", "../../usr/share", "/opt/usr/share/tallybook"},
      {"/opt/tb/tallybook", "share", "/opt/tb/share/tallybook"},
      {"/tallybook", "../share", "/share/tallybook"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binary);
    EXPECT_EQ(dataFolderBeside(c.binary, c.dataFromBinaries, "tallybook"), c.folder);
  }
}

}  // namespace
}  // namespace console
