// SPDX-License-Identifier: MIT
// Random files of fixed-length records read through a field layout, over
// the scripted backend's files: random contents, record lengths, field
// widths and record numbers, files found by name with or without case,
// files that cannot be read. Every outcome is checked against a plain model:
// the failures the rules name ("FIELD overflow", "Bad record number", an
// illegal call for a negative length), and otherwise each field holds the
// record's bytes at its place, a short or missing record padded with blanks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted_backend.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr const char* kNames[] = {"catdb.dat", "CATDB.DAT", "order.txt", "Catdb.Dat"};

// What the thrown failure says, or "" when none was thrown.
template <typename Action>
std::string failureOf(Action action) {
  try {
    action();
  } catch (const console::Failure& failure) {
    return failure.what();
  }
  return {};
}

std::int64_t randomRecordNumber(fuzz::FuzzInput& input) {
  switch (input.byte() % 8) {
    case 0:
      return -static_cast<std::int64_t>(input.inRange(0, 3));
    case 1:
      // Anywhere a program can ask for: a record number is a single made a
      // whole number, and so within 32 bits. (Past that, see the regression
      // test of a record number whose offset wraps around.)
      return static_cast<std::int32_t>(input.u32());
    default:
      return static_cast<std::int64_t>(input.inRange(1, 40));
  }
}

// The record as the model reads it: its bytes, blanks past the end.
std::string expectedRecord(const std::string& contents, std::int64_t recordNumber, int length) {
  const auto recordLength = static_cast<std::size_t>(length);
  const auto index = static_cast<std::uint64_t>(recordNumber - 1);
  std::string record;
  if (index < contents.size() / recordLength + 1) {
    const std::size_t offset = static_cast<std::size_t>(index) * recordLength;
    if (offset < contents.size()) record = contents.substr(offset, recordLength);
  }
  record.resize(recordLength, ' ');
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input = fuzz::start(data, size);
  console::ScriptedBackend backend;

  const std::size_t fileCount = input.inRange(0, 3);
  for (std::size_t i = 0; i < fileCount; ++i) {
    const std::string name = kNames[input.byte() % 4];
    backend.files()[name] = input.bytes(input.inRange(0, 3000));
    if (input.byte() == 0xFF) backend.unreadable().insert(name);
  }

  const std::string name = kNames[input.byte() % 4];
  const bool ignoreCase = input.flag();
  const int recordLength = static_cast<int>(input.inRange(0, 1600)) - 2;
  std::optional<console::RandomFile> file;
  const std::string opening =
      failureOf([&] { file.emplace(backend, name, recordLength, ignoreCase); });
  if (recordLength < 1) {
    fuzz::require(opening == console::message::kIllegalFunctionCall,
                  "a record length below 1 is an illegal call");
    return 0;
  }
  fuzz::require(opening.empty(), "a random file opens whatever is there");

  const console::FileInfo& info = file->info();
  std::string contents;
  if (info.state == console::FileInfo::State::Readable) contents = backend.files().at(info.name);
  fuzz::require(file->length() == contents.size(), "the length is the readable file's size");
  fuzz::require(file->recordCount() == static_cast<double>(contents.size()) / recordLength,
                "the record count is the length over the record length");

  std::vector<int> layout;  // the field layout in force
  while (!input.empty()) {
    if (input.byte() < 0x40) {
      std::vector<int> widths(input.inRange(0, 8));
      for (int& width : widths) width = static_cast<int>(input.inRange(0, 700)) - 1;
      const std::string failure = failureOf([&] { file->defineFields(widths); });
      const bool negative =
          std::any_of(widths.begin(), widths.end(), [](int width) { return width < 0; });
      const int total = std::accumulate(widths.begin(), widths.end(), 0);
      if (negative) {
        fuzz::require(failure == console::message::kIllegalFunctionCall,
                      "a negative field width is an illegal call");
      } else if (total > recordLength) {
        fuzz::require(failure == console::message::kFieldOverflow,
                      "fields longer than the record: FIELD overflow");
      } else {
        fuzz::require(failure.empty(), "fields within the record are taken");
        layout = widths;
        for (std::size_t i = 0; i < layout.size(); ++i) {
          fuzz::require(file->field(i) == std::string(static_cast<std::size_t>(layout[i]), ' '),
                        "a new field reads as blanks until a record is read");
        }
      }
      continue;
    }
    const std::int64_t recordNumber = randomRecordNumber(input);
    const std::string failure = failureOf([&] { file->readRecord(recordNumber); });
    if (recordNumber < 1) {
      fuzz::require(failure == console::message::kBadRecordNumber,
                    "a record number below 1 is a bad record number");
      continue;
    }
    fuzz::require(failure.empty(), "any record from 1 on can be read");
    const std::string record = expectedRecord(contents, recordNumber, recordLength);
    std::size_t offset = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
      const auto width = static_cast<std::size_t>(layout[i]);
      fuzz::require(file->field(i) == record.substr(offset, width),
                    "each field holds the record's bytes at its place, blank-padded");
      offset += width;
    }
  }
  return 0;
}
