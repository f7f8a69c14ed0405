// SPDX-License-Identifier: MIT
// Files by name: text output files and random files of fixed-length records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/line_device.h"

namespace console {

class Printer;

// A file opened for output. "LPT1:" names the first parallel printer. The
// text is kept until close(), then put in place whole: a failure leaves the
// previous file as it was, and nothing half-written is ever left behind.
// `printoutTitle` names the printout when the file is the printer.
class OutputFile : public LineDevice {
 public:
  OutputFile(Backend& backend, std::string name, std::string printoutTitle = {});
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes the file (or hands the printout to the print queue). Throws
  // Failure when it cannot.
  void close();
  // Writes the file only where nothing has its name yet: false, with
  // nothing written, where something has. Throws Failure when it cannot.
  bool closeAsNew();

  int column() const override;
  int width() const override { return 0; }  // a named file never wraps

 protected:
  void writeCharacter(std::uint8_t code) override;
  void writeLineEnd() override;

 private:
  Backend& backend_;
  std::string name_;
  std::unique_ptr<Printer> printer_;  // set for "LPT1:"
  std::string contents_;
  int column_ = 1;
  bool closed_ = false;
};

// A file of fixed-length records, read through a field layout. A missing
// file reads as one of 0 bytes.
class RandomFile {
 public:
  RandomFile(Backend& backend, const std::string& name, int recordLength, bool ignoreCase);
  // The file `found` names, as inspected already.
  RandomFile(Backend& backend, FileInfo found, int recordLength);

  const FileInfo& info() const { return info_; }
  std::uint64_t length() const { return info_.length; }
  // The file's length over the record length, not rounded: any file of one
  // byte or more holds records.
  double recordCount() const;

  // Text fields mapping the record from its first byte. Widths adding up to
  // more than the record length: "FIELD overflow".
  void defineFields(const std::vector<int>& widths);
  // Record n from 1 ("Bad record number" below 1). Bytes past the end of
  // the file read as blanks.
  void readRecord(std::int64_t recordNumber);
  const std::string& field(std::size_t index) const { return fields_.at(index); }

 private:
  Backend& backend_;
  FileInfo info_;
  int recordLength_;
  std::vector<int> widths_;
  std::vector<std::string> fields_;
};

// A read-only file the program comes with (tallybook's descriptions): the
// current folder's copy when it is a readable file with something in it,
// its name matched without regard to case; else the installed copy when
// that is one; else whatever the current folder holds under the name, so
// that the caller sees why there is none.
FileInfo findDataFile(Backend& backend, const std::string& name);

}  // namespace console
