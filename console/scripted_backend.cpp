// SPDX-License-Identifier: MIT
#include "console/scripted_backend.h"

#include <algorithm>
#include <cctype>

#include "console/failure.h"

namespace console {

ScriptedBackend::ScriptedBackend(std::vector<KeyCode> keys, Date date)
    : script_(keys.begin(), keys.end()), date_(date) {}

void ScriptedBackend::addKeys(const std::vector<KeyCode>& keys) {
  script_.insert(script_.end(), keys.begin(), keys.end());
}

void ScriptedBackend::addInput(const std::vector<InputEvent>& input) {
  script_.insert(script_.end(), input.begin(), input.end());
}

const Frame& ScriptedBackend::lastFrame() const {
  static const Frame kBlank{};
  return current_ ? *current_ : kBlank;
}

void ScriptedBackend::present(const Frame& frame) {
  current_ = frame;
  ++waits_;
  if (keepSnapshots_) snapshots_.push_back(frame);
}

std::optional<InputEvent> ScriptedBackend::readInput(bool wait) {
  if (nextInput_ < script_.size()) return script_[nextInput_++];
  // The script is over: a waiting program is unwound, as if the terminal
  // had closed.
  if (wait) throw InputClosed();
  return std::nullopt;
}

void ScriptedBackend::printJob(std::string_view bytes, std::string_view title) {
  if (printFailure_ && printFailuresLeft_ != 0) {
    const std::string message = *printFailure_;
    if (printFailuresLeft_ > 0 && --printFailuresLeft_ == 0) printFailure_.reset();
    throw Failure(message);
  }
  printJobs_.emplace_back(bytes);
  printJobTitles_.emplace_back(title);
}

FileInfo ScriptedBackend::inspectFile(const std::string& name, bool ignoreCase) {
  auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  auto matches = [&](const std::string& candidate) {
    return ignoreCase ? lower(candidate) == lower(name) : candidate == name;
  };
  for (const auto& candidate : unreadable_) {
    if (matches(candidate)) return FileInfo{FileInfo::State::Unreadable, 0, candidate};
  }
  for (const auto& [candidate, contents] : files_) {
    if (matches(candidate)) return FileInfo{FileInfo::State::Readable, contents.size(), candidate};
  }
  return FileInfo{FileInfo::State::Missing, 0, name};
}

std::string ScriptedBackend::readFile(const std::string& name, std::uint64_t offset,
                                      std::size_t length) {
  auto found = files_.find(name);
  if (found == files_.end() || unreadable_.contains(name)) {
    throw Failure(message::kPathFileAccessError);
  }
  if (offset >= found->second.size()) return {};
  return found->second.substr(static_cast<std::size_t>(offset), length);
}

void ScriptedBackend::replaceFile(const std::string& name, std::string_view contents) {
  if (writeFailure_) throw Failure(*writeFailure_);
  if (unreadable_.contains(name)) throw Failure(message::kPathFileAccessError);
  files_[name] = std::string(contents);
}

void ScriptedBackend::deleteFile(const std::string& name) {
  if (files_.erase(name) == 0) throw Failure(message::kFileNotFound);
}

FileInfo ScriptedBackend::inspectInstalledFile(const std::string& name) {
  if (dataFolder_.empty()) return Backend::inspectInstalledFile(name);
  const std::string path = dataFolder_ + "/" + name;
  if (unreadable_.contains(path)) return FileInfo{FileInfo::State::Unreadable, 0, path};
  auto found = files_.find(path);
  if (found == files_.end()) return FileInfo{FileInfo::State::Missing, 0, path};
  return FileInfo{FileInfo::State::Readable, found->second.size(), path};
}

std::vector<KeyCode> typed(std::string_view text) {
  std::vector<KeyCode> keys;
  for (char character : text) keys.emplace_back(1, character);
  return keys;
}

std::string rowText(const Frame& frame, int row) { return textAt(frame, row, 1, kColumns); }

std::string textAt(const Frame& frame, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length && c <= kColumns; ++c) {
    text.push_back(static_cast<char>(frame.at(row, c).code));
  }
  return text;
}

std::string screenText(const Frame& frame) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    text += rowText(frame, row);
    text += '\n';
  }
  return text;
}

}  // namespace console
