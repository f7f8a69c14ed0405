// SPDX-License-Identifier: MIT
#include "tools/catdb_source.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>

namespace catdb {
namespace {

constexpr std::string_view kRecordMarker = "===";
constexpr std::string_view kBodyMarker = "---";
constexpr char kCommentMark = '#';

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimRight(std::string_view text) {
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::string_view trimLeft(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trim(std::string_view text) { return trimLeft(trimRight(text)); }

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The description page shows every byte as a glyph of the PC character set,
// so a tab or a byte of a multi-byte UTF-8 letter would show as a stray
// symbol. Only printable ASCII goes in. Returns the 1-based column of the
// first other byte.
std::optional<std::size_t> firstUnprintable(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (code < 0x20 || code > 0x7E) return i + 1;
  }
  return std::nullopt;
}

// Whole decimal numbers only; nullopt for anything else, including a number
// too long to be a record number at all.
std::optional<int> parseRecordNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

enum class Section { BeforeFirstRecord, Header, Description };

class Parser {
 public:
  ParsedSource run(std::string_view source) {
    result_.records.resize(static_cast<std::size_t>(kRecordCount));
    firstSeenAt_.assign(static_cast<std::size_t>(kRecordCount), 0);
    while (!source.empty()) {
      const std::size_t end = source.find('\n');
      const std::string_view line = source.substr(0, end);
      ++lineNumber_;
      handleLine(line);
      if (end == std::string_view::npos) break;
      source.remove_prefix(end + 1);
    }
    finishRecord();
    reportMissingRecords();
    if (!result_.errors.empty()) result_.records.clear();
    return std::move(result_);
  }

 private:
  void handleLine(std::string_view rawLine) {
    if (!rawLine.empty() && rawLine.front() == kCommentMark) return;
    if (startsWith(rawLine, kRecordMarker)) {
      finishRecord();
      startRecord(rawLine);
      return;
    }
    switch (section_) {
      case Section::BeforeFirstRecord:
        if (!trim(rawLine).empty()) error("text before the first record line \"=== record N\"");
        break;
      case Section::Header:
        handleHeaderLine(trim(rawLine));
        break;
      case Section::Description:
        pendingLines_.push_back(Line{lineNumber_, std::string(trimRight(rawLine))});
        break;
    }
  }

  void startRecord(std::string_view rawLine) {
    section_ = Section::Header;
    current_ = DescriptionRecord{};
    pendingLines_.clear();
    recordStartLine_ = lineNumber_;
    haveTitle_ = haveCost_ = haveRequirements_ = false;

    std::string_view rest = trimLeft(rawLine.substr(kRecordMarker.size()));
    constexpr std::string_view kWord = "record";
    const std::optional<int> number =
        startsWith(rest, kWord) ? parseRecordNumber(trim(rest.substr(kWord.size()))) : std::nullopt;
    if (!number) {
      recordNumber_ = 0;
      recordLabel_ = "unnumbered record";
      error("expected \"=== record N\" with N a whole number from 1 to " +
            std::to_string(kRecordCount));
      return;
    }
    recordNumber_ = *number;
    recordLabel_ = "record " + std::to_string(recordNumber_);
    if (recordNumber_ < 1 || recordNumber_ > kRecordCount) {
      error(recordLabel_ + ": the record number is outside 1-" + std::to_string(kRecordCount));
      recordNumber_ = 0;
      return;
    }
    int& firstSeen = firstSeenAt_[static_cast<std::size_t>(recordNumber_ - 1)];
    if (firstSeen != 0) {
      error(recordLabel_ + ": appears twice (first at line " + std::to_string(firstSeen) + ")");
      recordNumber_ = 0;  // the first one stands; this one is only checked
      return;
    }
    firstSeen = lineNumber_;
  }

  void handleHeaderLine(std::string_view line) {
    if (line.empty()) return;
    if (line == kBodyMarker) {
      section_ = Section::Description;
      return;
    }
    const std::size_t colon = line.find(':');
    const std::string_view key =
        colon == std::string_view::npos ? line : trim(line.substr(0, colon));
    const std::string_view value =
        colon == std::string_view::npos ? "" : trim(line.substr(colon + 1));
    if (colon != std::string_view::npos && key == "title") {
      setField("title", haveTitle_, current_.title, value, kTitleWidth, Blank::Refused);
    } else if (colon != std::string_view::npos && key == "cost") {
      setField("cost", haveCost_, current_.cost, value, kCostWidth, Blank::Refused);
    } else if (colon != std::string_view::npos && key == "requires") {
      setField("requires", haveRequirements_, current_.requirements, value, kRequirementsWidth,
               Blank::Allowed);
    } else {
      error(recordLabel_ + ": expected \"title:\", \"cost:\", \"requires:\" or \"---\"");
    }
  }

  // A product without a name or a price would leave a hole on the
  // description page; "no special requirements" is a fair thing to say.
  enum class Blank { Allowed, Refused };

  void setField(std::string_view name, bool& seen, std::string& field, std::string_view value,
                std::size_t width, Blank blank) {
    const std::string label = recordLabel_ + ": " + std::string(name);
    if (seen) {
      error(label + " is given twice");
      return;
    }
    seen = true;
    if (value.empty() && blank == Blank::Refused) {
      error(label + " is empty");
      return;
    }
    if (checkText(label, value, width)) field = std::string(value);
  }

  // True when the text fits its field and is plain printable ASCII.
  bool checkText(const std::string& label, std::string_view text, std::size_t width, int line = 0) {
    bool fits = true;
    if (text.size() > width) {
      error(label + " is " + std::to_string(text.size()) + " characters long, at most " +
                std::to_string(width) + " fit",
            line);
      fits = false;
    }
    if (const auto column = firstUnprintable(text)) {
      error(label + " has character code " +
                std::to_string(static_cast<unsigned char>(text[*column - 1])) + " at column " +
                std::to_string(*column) + "; only printable ASCII is allowed",
            line);
      fits = false;
    }
    return fits;
  }

  void finishRecord() {
    if (section_ == Section::BeforeFirstRecord) return;
    // Blank lines after the text only separate records in the source; the
    // description is padded with blank lines anyway.
    while (!pendingLines_.empty() && pendingLines_.back().text.empty()) pendingLines_.pop_back();

    if (pendingLines_.size() > kDescriptionLineCount) {
      error(recordLabel_ + ": description has " + std::to_string(pendingLines_.size()) +
                " lines, at most " + std::to_string(kDescriptionLineCount) + " fit",
            pendingLines_[kDescriptionLineCount].number);
    }
    for (std::size_t i = 0; i < pendingLines_.size(); ++i) {
      const Line& line = pendingLines_[i];
      const std::string label = recordLabel_ + ": description line " + std::to_string(i + 1);
      if (checkText(label, line.text, kDescriptionLineWidth, line.number) &&
          i < kDescriptionLineCount) {
        current_.lines.push_back(line.text);
      }
    }
    if (!haveTitle_) error(recordLabel_ + ": title is missing", recordStartLine_);
    if (!haveCost_) error(recordLabel_ + ": cost is missing", recordStartLine_);
    if (!haveRequirements_) {
      error(recordLabel_ + ": requires is missing (write \"requires:\" alone for none)",
            recordStartLine_);
    }
    if (recordNumber_ != 0) {
      result_.records[static_cast<std::size_t>(recordNumber_ - 1)] = std::move(current_);
    }
    current_ = DescriptionRecord{};
    pendingLines_.clear();
  }

  void reportMissingRecords() {
    for (int number = 1; number <= kRecordCount; ++number) {
      if (firstSeenAt_[static_cast<std::size_t>(number - 1)] == 0) {
        result_.errors.push_back(
            SourceError{0, "record " + std::to_string(number) + " is missing"});
      }
    }
  }

  // An error on the current source line, or on `line` when given.
  void error(std::string message, int line = 0) {
    result_.errors.push_back(SourceError{line != 0 ? line : lineNumber_, std::move(message)});
  }

  struct Line {
    int number;
    std::string text;
  };

  ParsedSource result_;
  std::vector<int> firstSeenAt_;  // source line of each record's "===" line, 0 if not seen
  int lineNumber_ = 0;
  Section section_ = Section::BeforeFirstRecord;
  DescriptionRecord current_;
  std::vector<Line> pendingLines_;
  int recordNumber_ = 0;  // 0 while reading a record that will not be kept
  int recordStartLine_ = 0;
  std::string recordLabel_;
  bool haveTitle_ = false;
  bool haveCost_ = false;
  bool haveRequirements_ = false;
};

void appendField(std::string& out, std::string_view text, std::size_t width, int recordNumber,
                 std::string_view field) {
  if (text.size() > width) {
    throw std::invalid_argument("record " + std::to_string(recordNumber) + ": " +
                                std::string(field) + " is " + std::to_string(text.size()) +
                                " characters long, at most " + std::to_string(width) + " fit");
  }
  out.append(text);
  out.append(width - text.size(), ' ');
}

}  // namespace

ParsedSource parseSource(std::string_view source) { return Parser{}.run(source); }

std::string describe(const SourceError& error, std::string_view sourceName) {
  std::string text(sourceName);
  if (error.line != 0) text += ":" + std::to_string(error.line);
  return text + ": " + error.message;
}

std::string encodeRecords(const std::vector<DescriptionRecord>& records) {
  if (records.size() != static_cast<std::size_t>(kRecordCount)) {
    throw std::invalid_argument("the description file holds " + std::to_string(kRecordCount) +
                                " records, not " + std::to_string(records.size()));
  }
  std::string out;
  out.reserve(kFileSize);
  int recordNumber = 0;
  for (const DescriptionRecord& record : records) {
    ++recordNumber;
    if (record.lines.size() > kDescriptionLineCount) {
      throw std::invalid_argument(
          "record " + std::to_string(recordNumber) + ": " + std::to_string(record.lines.size()) +
          " description lines, at most " + std::to_string(kDescriptionLineCount) + " fit");
    }
    for (std::size_t i = 0; i < kDescriptionLineCount; ++i) {
      const std::string_view line = i < record.lines.size() ? record.lines[i] : std::string_view{};
      appendField(out, line, kDescriptionLineWidth, recordNumber,
                  "description line " + std::to_string(i + 1));
    }
    appendField(out, record.cost, kCostWidth, recordNumber, "cost");
    appendField(out, record.requirements, kRequirementsWidth, recordNumber, "requires");
    appendField(out, record.title, kTitleWidth, recordNumber, "title");
  }
  return out;
}

}  // namespace catdb
