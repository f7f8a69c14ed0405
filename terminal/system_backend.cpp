// SPDX-License-Identifier: MIT
#include "terminal/system_backend.h"

#include <ctime>
#include <utility>

#include "terminal/disk_files.h"
#include "terminal/print_queue.h"

namespace console {

SystemBackend::SystemBackend(int inputFd, int outputFd, std::string dataFolder,
                             std::optional<TerminalAbilities> abilities)
    : session_(inputFd, outputFd, abilities), dataFolder_(std::move(dataFolder)) {}

void SystemBackend::present(const Frame& frame) { session_.present(frame); }

KeyCode SystemBackend::readKey(bool wait) { return session_.readKey(wait); }

Date SystemBackend::today() {
  // The local date, as the PC's clock would show it; read afresh each time
  // so a run across midnight shows the new day.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return Date{};
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SystemBackend::beep() { session_.beep(); }

void SystemBackend::printJob(std::string_view bytes, std::string_view title) {
  submitPrintJob(bytes, title);
}

FileInfo SystemBackend::inspectFile(const std::string& name, bool ignoreCase) {
  return diskInspectFile(name, ignoreCase);
}

std::string SystemBackend::readFile(const std::string& name, std::uint64_t offset,
                                    std::size_t length) {
  return diskReadFile(name, offset, length);
}

void SystemBackend::replaceFile(const std::string& name, std::string_view contents) {
  diskReplaceFile(name, contents);
}

void SystemBackend::deleteFile(const std::string& name) { diskDeleteFile(name); }

FileInfo SystemBackend::inspectInstalledFile(const std::string& name) {
  if (dataFolder_.empty()) return Backend::inspectInstalledFile(name);
  // The installed name is exact: the package put it there.
  return diskInspectFile(dataFolder_ + "/" + name, /*ignoreCase=*/false);
}

}  // namespace console
