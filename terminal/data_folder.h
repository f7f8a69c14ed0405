// SPDX-License-Identifier: MIT
// Where an installed program finds the read-only files it comes with, such
// as tallybook's descriptions: PREFIX/share/NAME for a program installed as
// PREFIX/bin/NAME.
#pragma once

#include <string>
#include <string_view>

#include "console/command_line.h"

namespace console {

// The data folder of `programName`, found from where the running binary
// itself is, so that an installed tree still finds its files when it is
// installed under another prefix or moved. Where the binary cannot be
// found, the folder the build was configured to install into.
std::string installedDataFolder(std::string_view programName);

// The rule itself: the data root `dataFromBinaries` ("../share") taken from
// the folder that holds `binary`, then the program's own folder in it.
// "/usr/bin/tallybook", "../share", "tallybook": "/usr/share/tallybook".
// What --help is to say of the data: the installed data folder where it
// exists; otherwise, where the running binary's own folder holds
// `dataFile`, that folder (a build's, which keeps its copy beside the
// programs). A program without data (`dataFile` "") has neither.
DataPlace findDataPlace(std::string_view programName, std::string_view dataFile);

std::string dataFolderBeside(std::string_view binary, std::string_view dataFromBinaries,
                             std::string_view programName);

}  // namespace console
