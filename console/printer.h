// SPDX-License-Identifier: MIT
// The first parallel printer as a line device.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "console/line_device.h"

namespace console {

class Backend;

// Bytes follow the printer's rules: CR LF line ends, a line end sent at once
// after the 80th character (no pending wrap), control characters do not
// count as columns. A printout runs up to its form feed, or up to close(),
// and goes to the backend as one job.
class Printer : public LineDevice {
 public:
  // `width` 0: no wrap at all (the printer opened by name as a file).
  explicit Printer(Backend& backend, int width = 80) : backend_(backend), width_(width) {}
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // What the printouts handed over from now on are called (UTF-8, see
  // Backend::printJob()).
  void setJobTitle(std::string title) { title_ = std::move(title); }
  const std::string& jobTitle() const { return title_; }

  // Sends a form feed and hands the printout to the print queue.
  void formFeed();
  // Hands whatever has been sent since the last form feed to the queue.
  void close();

  int column() const override { return column_; }
  int width() const override { return width_; }

 protected:
  void writeCharacter(std::uint8_t code) override;
  void writeLineEnd() override;

 private:
  Backend& backend_;
  int width_;
  int column_ = 1;
  std::string job_;
  std::string title_;
  void submit();
};

// A printout's title in the program's own text (code page 437, as typed
// and shown) made into UTF-8 words: blanks at either end dropped, control
// codes left out.
std::string printoutTitleText(std::string_view text);

}  // namespace console
