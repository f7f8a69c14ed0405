// SPDX-License-Identifier: MIT
// The one table the harness prints, and the figures' formats.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Row {
  std::string figure;
  std::string program;
  std::string measured;
  std::string peer;       // the ncurses peer's figure, where there is one
  std::string reference;  // the yardstick: trivial program, ideal diff, clock
  std::string ratio;
  std::string goal;
  std::string met;  // "yes", "NO", or "-" where there is no pass mark
};

// A Markdown table, columns padded so it also reads as plain text.
std::string formatTable(const std::vector<Row>& rows);

// Median of the samples; 0 when there are none.
double median(std::vector<double> samples);

std::string formatMs(double milliseconds);
std::string formatRatio(double ratio);
std::string yesNo(bool met);

}  // namespace bench
