// SPDX-License-Identifier: MIT
// What `lp` is told about one printout besides its file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console {

// Margins in points (1/72 inch), the unit of CUPS's page-* options.
struct PageMargins {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// The margins every printout asks for. A printout's lines are at most 80
// characters at 12 characters per inch (6 points each): 480 points wide.
//
// Across: centred, the line would start 57.5 points in on A4 (595 - 480 =
// 115, halved) and 66 points in on Letter (612 - 480 = 132, halved). One
// left margin serves both: 62 points, within 4.5 points of the middle on
// each. The right margin only sets where the text filter wraps: it fits
// floor((width - left - right) / 6) characters on a line, so on A4 right
// must leave at least 480 points; 50 leaves 483 (80 columns, with room to
// spare for rounding), and 595 - 62 - 480 = 53 points stay free to the
// right of an 80-column line. On Letter the line ends 70 points from the
// edge, and a longer line (a ship-to line may run to 255 characters) wraps
// after 83 columns, 50 points from it.
//
// Down: half an inch (36 points) at the top and the bottom, at six lines
// per inch 60 lines on Letter and 64 on A4.
inline constexpr PageMargins kPrintoutMargins{62, 50, 36, 36};

// The longest job title the queue is given, in characters and in bytes.
// 255 bytes is the most a job name may have in IPP, the protocol between
// lp and the scheduler.
inline constexpr std::size_t kMaxJobTitleCharacters = 80;
inline constexpr std::size_t kMaxJobTitleBytes = 255;

// `title` (UTF-8) as a job name for the queue: control characters and
// bytes that are not UTF-8 left out, blanks trimmed at both ends, cut at a
// character's end to kMaxJobTitleCharacters and kMaxJobTitleBytes.
std::string queueJobTitle(std::string_view title);

// The whole command that hands `jobFile` to the default queue: a plain-text
// job at 12 characters per inch within kPrintoutMargins, named
// queueJobTitle(title), or after the file as lp does when that is empty.
// Each element is one argument: no shell ever reads them.
std::vector<std::string> lpCommand(std::string_view title, const std::string& jobFile);

}  // namespace console
