// SPDX-License-Identifier: MIT
#include "bench/table.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace bench {

namespace {

// Display width: every byte but UTF-8 continuation bytes is one column.
std::size_t width(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::array<std::string, 8> cellsOf(const Row& row) {
  return {row.figure,    row.program, row.measured, row.peer,
          row.reference, row.ratio,   row.goal,     row.met};
}

}  // namespace

std::string formatTable(const std::vector<Row>& rows) {
  const Row header{"figure", "program", "measured (median)", "ncurses peer", "reference", "ratio",
                   "goal",   "met"};
  std::array<std::size_t, 8> widths{};
  auto widen = [&widths](const Row& row) {
    const auto cells = cellsOf(row);
    for (std::size_t index = 0; index < cells.size(); ++index) {
      widths[index] = std::max(widths[index], width(cells[index]));
    }
  };
  widen(header);
  for (const Row& row : rows) widen(row);

  auto line = [&widths](const std::array<std::string, 8>& cells) {
    std::string out = "|";
    for (std::size_t index = 0; index < cells.size(); ++index) {
      out += ' ' + cells[index] + std::string(widths[index] - width(cells[index]), ' ') + " |";
    }
    return out + '\n';
  };
  std::string out = line(cellsOf(header));
  std::array<std::string, 8> rule;
  for (std::size_t index = 0; index < rule.size(); ++index)
    rule[index] = std::string(widths[index], '-');
  out += line(rule);
  for (const Row& row : rows) out += line(cellsOf(row));
  return out;
}

double median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const std::size_t middle = samples.size() / 2;
  return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

std::string formatMs(double milliseconds) {
  char text[32];
  std::snprintf(text, sizeof text, milliseconds < 10 ? "%.3f ms" : "%.1f ms", milliseconds);
  return text;
}

std::string formatRatio(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", ratio);
  return text;
}

std::string yesNo(bool met) { return met ? "yes" : "NO"; }

}  // namespace bench
