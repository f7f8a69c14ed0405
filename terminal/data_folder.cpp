// SPDX-License-Identifier: MIT
#include "terminal/data_folder.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>

#if !defined(DATA_FROM_BINARIES) || !defined(INSTALLED_DATA_ROOT)
#error "DATA_FROM_BINARIES and INSTALLED_DATA_ROOT come from the build (cmake/InstallLayout.cmake)"
#endif

namespace console {

namespace {

// The running binary, with every symbolic link resolved: Linux tells it in
// /proc. "" where it cannot be had.
std::string runningBinary() {
  std::string path(static_cast<std::size_t>(PATH_MAX), '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(length));
  return path;
}

}  // namespace

std::string dataFolderBeside(std::string_view binary, std::string_view dataFromBinaries,
                             std::string_view programName) {
  const std::filesystem::path folder = std::filesystem::path(binary).parent_path();
  return (folder / dataFromBinaries / programName).lexically_normal().string();
}

std::string installedDataFolder(std::string_view programName) {
  const std::string binary = runningBinary();
  if (binary.empty()) {
    return (std::filesystem::path(INSTALLED_DATA_ROOT) / programName).string();
  }
  return dataFolderBeside(binary, DATA_FROM_BINARIES, programName);
}

DataPlace findDataPlace(std::string_view programName, std::string_view dataFile) {
  DataPlace place;
  if (dataFile.empty()) return place;
  std::error_code error;
  const std::string installed = installedDataFolder(programName);
  if (std::filesystem::is_directory(installed, error)) {
    place.installed = installed;
    return place;
  }
  const std::string binary = runningBinary();
  if (binary.empty()) return place;
  const std::filesystem::path folder = std::filesystem::path(binary).parent_path();
  if (std::filesystem::is_regular_file(folder / dataFile, error)) place.build = folder.string();
  return place;
}

}  // namespace console
