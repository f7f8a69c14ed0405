// SPDX-License-Identifier: MIT
// A stand-in for the machine, for tests: keys and mouse events come from a
// script, the clock is fixed, and everything shown, printed and saved is
// kept for inspection.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/backend.h"

namespace console {

class ScriptedBackend : public Backend {
 public:
  explicit ScriptedBackend(std::vector<KeyCode> keys = {}, Date date = {1997, 3, 7});

  // Appends keys to the script.
  void addKeys(const std::vector<KeyCode>& keys);
  // Appends keys and mouse events to the script.
  void addInput(const std::vector<InputEvent>& input);

  // The frame presented at each wait for a key, in order.
  const std::vector<Frame>& snapshots() const { return snapshots_; }
  // The frame shown last (what the user sees when the script ran out).
  const Frame& lastFrame() const;
  const std::vector<std::string>& printJobs() const { return printJobs_; }
  // The title each of printJobs() came with, in the same order.
  const std::vector<std::string>& printJobTitles() const { return printJobTitles_; }
  int beeps() const { return beeps_; }

  // Files of the pretend current directory. A name in `unreadable` exists
  // but cannot be read (a folder, say).
  std::map<std::string, std::string>& files() { return files_; }
  std::set<std::string>& unreadable() { return unreadable_; }
  // The pretend data folder of an installed program: a file put in files()
  // as "FOLDER/NAME" is the installed copy of NAME.
  void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }

  void setDate(Date date) { date_ = date; }
  // Long runs keep only the last frame instead of every snapshot.
  void keepSnapshots(bool keep) { keepSnapshots_ = keep; }
  // How many waits for a key there have been.
  std::size_t waits() const { return waits_; }
  // The next `times` print jobs (all, when negative) fail with this message;
  // nothing to stop failing.
  void failPrinting(std::optional<std::string> message, int times = -1) {
    printFailure_ = std::move(message);
    printFailuresLeft_ = times;
  }
  // Writing files fails with this message until cleared.
  void failWriting(std::optional<std::string> message) { writeFailure_ = std::move(message); }

  void present(const Frame& frame) override;
  std::optional<InputEvent> readInput(bool wait) override;
  Date today() override { return date_; }
  void beep() override { ++beeps_; }
  void setWorkAtRisk(std::string_view what) override { workAtRisk_ = what; }
  const std::string& workAtRisk() const { return workAtRisk_; }
  // The script's end stands for the terminal hanging up (or the program
  // being told to terminate) rather than for the user leaving.
  void endUnderTheUser(bool yes) { endedUnderTheUser_ = yes; }
  bool endedUnderTheUser() const override { return endedUnderTheUser_; }
  void sayOnExit(std::string_view line) override { exitLines_.emplace_back(line); }
  const std::vector<std::string>& exitLines() const { return exitLines_; }
  void printJob(std::string_view bytes, std::string_view title) override;
  FileInfo inspectFile(const std::string& name, bool ignoreCase) override;
  std::string readFile(const std::string& name, std::uint64_t offset, std::size_t length) override;
  void replaceFile(const std::string& name, std::string_view contents) override;
  void deleteFile(const std::string& name) override;
  FileInfo inspectInstalledFile(const std::string& name) override;

 private:
  std::vector<InputEvent> script_;
  std::size_t nextInput_ = 0;
  Date date_;
  std::vector<Frame> snapshots_;
  std::optional<Frame> current_;
  std::vector<std::string> printJobs_;
  std::vector<std::string> printJobTitles_;
  std::map<std::string, std::string> files_;
  std::set<std::string> unreadable_;
  std::string dataFolder_;
  std::optional<std::string> printFailure_;
  std::optional<std::string> writeFailure_;
  int printFailuresLeft_ = -1;
  int beeps_ = 0;
  std::string workAtRisk_;
  bool endedUnderTheUser_ = false;
  std::vector<std::string> exitLines_;
  bool keepSnapshots_ = true;
  std::size_t waits_ = 0;
};

// Key scripts: each character of the text as one ordinary key.
std::vector<KeyCode> typed(std::string_view text);

// A frame's characters as text: row 1-25, the CP437 codes as bytes.
std::string rowText(const Frame& frame, int row);
// The row's text from `column` for `length` cells.
std::string textAt(const Frame& frame, int row, int column, int length);
// All 25 rows joined with line feeds, for readable failure messages.
std::string screenText(const Frame& frame);

}  // namespace console
