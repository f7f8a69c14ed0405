// SPDX-License-Identifier: MIT
// The backend of a real run: this terminal, the system's print queue and
// the current directory on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "terminal/terminal_session.h"

namespace console {

// Owns the terminal session: making one sets the terminal up, destroying it
// puts the terminal back.
class SystemBackend : public Backend {
 public:
  // Standard input and standard output unless told otherwise. Installed
  // files are looked for in `dataFolder` (none when ""). The terminal's
  // settings, where the caller has read them already.
  explicit SystemBackend(int inputFd = 0, int outputFd = 1, std::string dataFolder = {},
                         std::optional<TerminalSettings> settings = std::nullopt);

  void present(const Frame& frame) override;
  std::optional<InputEvent> readInput(bool wait) override;
  Date today() override;
  void beep() override;
  void setWorkAtRisk(std::string_view what) override { session_.setWorkAtRisk(what); }

  void printJob(std::string_view bytes, std::string_view title) override;

  FileInfo inspectFile(const std::string& name, bool ignoreCase) override;
  std::string readFile(const std::string& name, std::uint64_t offset, std::size_t length) override;
  void replaceFile(const std::string& name, std::string_view contents) override;
  void deleteFile(const std::string& name) override;
  bool createFile(const std::string& name, std::string_view contents) override;
  // A hang-up or SIGTERM: the terminal or the session is going away.
  bool endedUnderTheUser() const override;
  void sayOnExit(std::string_view line) override { exitLines_.emplace_back(line); }
  // What to tell on standard error once the terminal is restored.
  const std::vector<std::string>& exitLines() const { return exitLines_; }
  FileInfo inspectInstalledFile(const std::string& name) override;

  // The signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) that ended the input, or
  // 0. A program ended by one conventionally exits with 128 + its number.
  int endingSignal() const { return session_.endingSignal(); }

 private:
  TerminalSession session_;
  std::string dataFolder_;
  std::vector<std::string> exitLines_;
};

}  // namespace console
