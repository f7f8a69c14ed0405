// SPDX-License-Identifier: MIT
#include "screen_expectations.h"

namespace e2e {

namespace {

::testing::AssertionResult failure(const VirtualScreen& screen, const std::string& what) {
  return ::testing::AssertionFailure() << what << "\nScreen:\n" << screen.dump();
}

std::string colourName(int colour) {
  if (colour == kDefaultColour) return "default";
  if (colour == kOtherColour) return "non-palette";
  return std::to_string(colour);
}

bool isControl(char32_t glyph) { return glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0); }

}  // namespace

int characterCount(std::string_view text) {
  int count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

::testing::AssertionResult textAt(const VirtualScreen& screen, int row, int column,
                                  std::string_view text) {
  const std::string shown = screen.text(row, column, characterCount(text));
  if (shown == text) return ::testing::AssertionSuccess();
  return failure(screen, "row " + std::to_string(row) + ", column " + std::to_string(column) +
                             ": expected \"" + std::string(text) + "\", shown \"" + shown + "\"");
}

::testing::AssertionResult coloursAt(const VirtualScreen& screen, int row, int column, int length,
                                     int foreground, int background) {
  for (int at = column; at < column + length; ++at) {
    const ScreenCell cell = screen.cell(row, at);
    // A blank shows no foreground: any will do.
    const bool foregroundShows = cell.glyph != U' ';
    if ((foregroundShows && cell.foreground != foreground) || cell.background != background) {
      return failure(screen, "row " + std::to_string(row) + ", column " + std::to_string(at) +
                                 ": expected colours " + colourName(foreground) + " on " +
                                 colourName(background) + ", shown " + colourName(cell.foreground) +
                                 " on " + colourName(cell.background));
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult shownAt(const VirtualScreen& screen, int row, int column,
                                   std::string_view text, int foreground, int background) {
  ::testing::AssertionResult result = textAt(screen, row, column, text);
  if (!result) return result;
  return coloursAt(screen, row, column, characterCount(text), foreground, background);
}

::testing::AssertionResult rowBlank(const VirtualScreen& screen, int row) {
  const std::string trimmed = trimmedRow(screen, row);
  if (trimmed.empty()) return ::testing::AssertionSuccess();
  return failure(screen,
                 "row " + std::to_string(row) + " should be blank, shows \"" + trimmed + "\"");
}

::testing::AssertionResult backgroundIs(const VirtualScreen& screen, int firstRow, int lastRow,
                                        int background) {
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      const int shown = screen.cell(row, column).background;
      if (shown != background) {
        return failure(screen, "row " + std::to_string(row) + ", column " + std::to_string(column) +
                                   ": background " + colourName(shown) + ", expected " +
                                   colourName(background));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult everyCellPrintable(const VirtualScreen& screen) {
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= screen.columns(); ++column) {
      const char32_t glyph = screen.cell(row, column).glyph;
      if (isControl(glyph)) {
        return failure(screen, "control character U+" +
                                   std::to_string(static_cast<unsigned>(glyph)) + " at row " +
                                   std::to_string(row) + ", column " + std::to_string(column));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::string trimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string trimmedRow(const VirtualScreen& screen, int row) { return trimRight(screen.row(row)); }

Snapshot snapshot(const VirtualScreen& screen) {
  Snapshot shot;
  shot.columns = screen.columns();
  shot.rows = screen.rows();
  for (int row = 1; row <= shot.rows; ++row) {
    for (int column = 1; column <= shot.columns; ++column)
      shot.cells.push_back(screen.cell(row, column));
  }
  shot.text = screen.dump();
  return shot;
}

bool looksAlike(const ScreenCell& a, const ScreenCell& b) {
  return a.glyph == b.glyph && a.background == b.background &&
         (a.glyph == U' ' || a.foreground == b.foreground) && a.reverse == b.reverse &&
         a.bold == b.bold;
}

::testing::AssertionResult sameScreen(const Snapshot& expected, const Snapshot& actual) {
  if (expected.columns != actual.columns || expected.rows != actual.rows) {
    return ::testing::AssertionFailure() << "screen size differs";
  }
  for (std::size_t index = 0; index < expected.cells.size(); ++index) {
    const ScreenCell& a = expected.cells[index];
    const ScreenCell& b = actual.cells[index];
    if (!looksAlike(a, b)) {
      const int row = static_cast<int>(index) / expected.columns + 1;
      const int column = static_cast<int>(index) % expected.columns + 1;
      return ::testing::AssertionFailure()
             << "first difference at row " << row << ", column " << column << ": \""
             << utf8(a.glyph) << "\" " << colourName(a.foreground) << " on "
             << colourName(a.background) << " became \"" << utf8(b.glyph) << "\" "
             << colourName(b.foreground) << " on " << colourName(b.background) << "\nBefore:\n"
             << expected.text << "After:\n"
             << actual.text;
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult showsSizeNotice(const VirtualScreen& screen) {
  const std::string size = std::to_string(screen.columns()) + "x" + std::to_string(screen.rows());
  std::string words;
  for (int row = 1; row <= screen.rows(); ++row) {
    const std::string line = trimmedRow(screen, row);
    if (characterCount(line) > screen.columns()) {
      return ::testing::AssertionFailure() << "row " << row << " is cut:\n" << screen.dump();
    }
    if (!line.empty()) words += (words.empty() ? "" : " ") + line;
  }
  const bool opens = words.rfind("This window is", 0) == 0 || words.rfind("Window", 0) == 0;
  if (!opens || words.find(size) == std::string::npos ||
      words.find("Ctrl-C to quit.") == std::string::npos) {
    return ::testing::AssertionFailure() << "no notice for a " << size << " window:\n"
                                         << screen.dump();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace e2e
