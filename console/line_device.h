// SPDX-License-Identifier: MIT
// What the screen, the printer and output files share: print items that
// follow one set of rules over a column count of the device's own.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

class LineDevice {
 public:
  virtual ~LineDevice() = default;

  // A text item: the fit rule first (a text that does not fit in the rest
  // of the line, with the device not at column 1, gets a line end before
  // it), then its characters.
  void print(std::string_view text);
  // A text item followed by a line end.
  void printLine(std::string_view text = {});
  void lineEnd() { writeLineEnd(); }
  // Advances to column `target` (below 1 counts as 1, past the width taken
  // modulo the width); from beyond it a line end comes first.
  void tab(int target);
  // n blanks (n modulo the width); a negative count is an illegal call.
  void spaces(int count);
  // A number item through a number template.
  void printNumber(float value, std::string_view numberTemplate);

  // The column the next character lands in, from 1.
  virtual int column() const = 0;
  // Characters per line; 0 means the device never wraps.
  virtual int width() const = 0;

 protected:
  virtual void writeCharacter(std::uint8_t code) = 0;
  virtual void writeLineEnd() = 0;
};

}  // namespace console
