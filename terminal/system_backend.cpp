// SPDX-License-Identifier: MIT
#include "terminal/system_backend.h"

#include <csignal>
#include <ctime>
#include <utility>

#include "terminal/disk_files.h"
#include "terminal/helper_process.h"
#include "terminal/print_queue.h"

namespace console {

namespace {

// A print helper's wait ends early on ESC, or on a signal that ends the
// program (then as InputClosed, as a key wait would).
class PrintWaitWatch : public HelperWatch {
 public:
  explicit PrintWaitWatch(TerminalSession& session) : session_(session) {}
  std::vector<int> descriptors() const override { return session_.interruptionDescriptors(); }
  std::optional<std::chrono::milliseconds> askAgainWithin() const override {
    return session_.escapeSettlesWithin();
  }
  bool cancelRequested() override { return session_.escapeTyped(); }

 private:
  TerminalSession& session_;
};

}  // namespace

SystemBackend::SystemBackend(int inputFd, int outputFd, std::string dataFolder,
                             std::optional<TerminalSettings> settings)
    : session_(inputFd, outputFd, std::move(settings)), dataFolder_(std::move(dataFolder)) {}

void SystemBackend::present(const Frame& frame) { session_.present(frame); }

std::optional<InputEvent> SystemBackend::readInput(bool wait) { return session_.readInput(wait); }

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
  PrintWaitWatch watch(session_);
  submitPrintJob(bytes, title, &watch);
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

bool SystemBackend::createFile(const std::string& name, std::string_view contents) {
  return diskCreateFile(name, contents);
}

bool SystemBackend::endedUnderTheUser() const {
  const int signal = session_.endingSignal();
  return signal == SIGHUP || signal == SIGTERM;
}

FileInfo SystemBackend::inspectInstalledFile(const std::string& name) {
  if (dataFolder_.empty()) return Backend::inspectInstalledFile(name);
  // The installed name is exact: the package put it there.
  return diskInspectFile(dataFolder_ + "/" + name, /*ignoreCase=*/false);
}

}  // namespace console
