// SPDX-License-Identifier: MIT
#include "console/files.h"

#include <numeric>
#include <utility>

#include "console/cp437.h"
#include "console/failure.h"
#include "console/printer.h"

namespace console {

namespace {
bool namesPrinter(const std::string& name) { return name == "LPT1:" || name == "lpt1:"; }
}  // namespace

OutputFile::OutputFile(Backend& backend, std::string name, std::string printoutTitle)
    : backend_(backend), name_(std::move(name)) {
  if (!namesPrinter(name_)) return;
  printer_ = std::make_unique<Printer>(backend_, 0);
  printer_->setJobTitle(std::move(printoutTitle));
}

OutputFile::~OutputFile() = default;

int OutputFile::column() const { return printer_ ? printer_->column() : column_; }

void OutputFile::writeCharacter(std::uint8_t code) {
  if (printer_) {
    printer_->print(std::string_view(reinterpret_cast<const char*>(&code), 1));
    return;
  }
  appendAsText(contents_, code);
  if (code >= 32) ++column_;
}

void OutputFile::writeLineEnd() {
  if (printer_) {
    printer_->lineEnd();
    return;
  }
  contents_ += "\r\n";
  column_ = 1;
}

void OutputFile::close() {
  if (closed_) return;
  closed_ = true;
  if (printer_) {
    printer_->close();
  } else {
    backend_.replaceFile(name_, contents_);
  }
}

bool OutputFile::closeAsNew() {
  if (closed_ || printer_) {
    close();
    return true;
  }
  if (!backend_.createFile(name_, contents_)) return false;
  closed_ = true;
  return true;
}

RandomFile::RandomFile(Backend& backend, const std::string& name, int recordLength, bool ignoreCase)
    : RandomFile(backend, backend.inspectFile(name, ignoreCase), recordLength) {}

RandomFile::RandomFile(Backend& backend, FileInfo found, int recordLength)
    : backend_(backend), info_(std::move(found)), recordLength_(recordLength) {
  if (recordLength_ < 1) throw Failure(message::kIllegalFunctionCall);
  if (info_.state != FileInfo::State::Readable) info_.length = 0;
}

double RandomFile::recordCount() const { return static_cast<double>(info_.length) / recordLength_; }

void RandomFile::defineFields(const std::vector<int>& widths) {
  for (int fieldWidth : widths) {
    if (fieldWidth < 0) throw Failure(message::kIllegalFunctionCall);
  }
  if (std::accumulate(widths.begin(), widths.end(), 0) > recordLength_) {
    throw Failure(message::kFieldOverflow);
  }
  widths_ = widths;
  fields_.assign(widths_.size(), std::string());
  for (std::size_t i = 0; i < widths_.size(); ++i) {
    fields_[i].assign(static_cast<std::size_t>(widths_[i]), ' ');
  }
}

void RandomFile::readRecord(std::int64_t recordNumber) {
  if (recordNumber < 1) throw Failure(message::kBadRecordNumber);
  const auto length = static_cast<std::size_t>(recordLength_);
  std::string record;
  const auto index = static_cast<std::uint64_t>(recordNumber - 1);
  // A record that starts past the end of the file reads as blanks; so does
  // one whose offset would not even fit in 64 bits.
  if (info_.state == FileInfo::State::Readable && index < info_.length / length + 1) {
    record = backend_.readFile(info_.name, index * length, length);
  }
  // A record past the end of a short file shows its missing bytes as blanks.
  record.resize(length, ' ');
  std::size_t offset = 0;
  for (std::size_t i = 0; i < widths_.size(); ++i) {
    const auto fieldWidth = static_cast<std::size_t>(widths_[i]);
    fields_[i] = record.substr(offset, fieldWidth);
    offset += fieldWidth;
  }
}

FileInfo findDataFile(Backend& backend, const std::string& name) {
  auto usable = [](const FileInfo& info) {
    return info.state == FileInfo::State::Readable && info.length > 0;
  };
  FileInfo here = backend.inspectFile(name, /*ignoreCase=*/true);
  if (usable(here)) return here;
  FileInfo installed = backend.inspectInstalledFile(name);
  if (usable(installed)) return installed;
  return here;
}

}  // namespace console
