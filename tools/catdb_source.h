// SPDX-License-Identifier: MIT
// The readable source of the description file and its encoding into the
// fixed-length records that the catalogue's description page reads.
//
// The source format is documented at the top of data/catdb.txt.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace catdb {

// One record of the description file: 18 description lines of 78
// characters, then cost (7), special requirements (25) and title (30),
// every field padded with blanks.
inline constexpr int kRecordCount = 47;
inline constexpr std::size_t kDescriptionLineCount = 18;
inline constexpr std::size_t kDescriptionLineWidth = 78;
inline constexpr std::size_t kCostWidth = 7;
inline constexpr std::size_t kRequirementsWidth = 25;
inline constexpr std::size_t kTitleWidth = 30;

inline constexpr std::size_t kCostOffset = kDescriptionLineCount * kDescriptionLineWidth;
inline constexpr std::size_t kRequirementsOffset = kCostOffset + kCostWidth;
inline constexpr std::size_t kTitleOffset = kRequirementsOffset + kRequirementsWidth;
inline constexpr std::size_t kRecordSize = kTitleOffset + kTitleWidth;
inline constexpr std::size_t kFileSize = kRecordSize * static_cast<std::size_t>(kRecordCount);

struct DescriptionRecord {
  std::string title;
  std::string cost;
  std::string requirements;
  std::vector<std::string> lines;  // at most kDescriptionLineCount; the rest are blank
};

// A fault in the source. `line` is the source line it was found on, 0 when
// it concerns the file as a whole (a record that never appears).
struct SourceError {
  int line = 0;
  std::string message;
};

struct ParsedSource {
  // records[k - 1] is record k; complete only when `errors` is empty.
  std::vector<DescriptionRecord> records;
  std::vector<SourceError> errors;
};

// Reads the whole source. Every fault found is reported, in source order,
// rather than only the first, so that one run shows all that needs fixing.
ParsedSource parseSource(std::string_view source);

// "NAME:LINE: message", or "NAME: message" for a fault of the whole file.
std::string describe(const SourceError& error, std::string_view sourceName);

// The file image: exactly kRecordCount records of kRecordSize bytes.
// Throws std::invalid_argument for a wrong record count or a field that
// does not fit, since cutting a text short would go unnoticed on screen.
std::string encodeRecords(const std::vector<DescriptionRecord>& records);

}  // namespace catdb
