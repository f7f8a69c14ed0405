// SPDX-License-Identifier: MIT
// The back end of the browser edition: the page's own text screen, its
// input events, the browser's print dialog and downloads, and the
// in-memory file system.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace web {

class BrowserBackend : public console::Backend {
 public:
  // The rows of the frame that changed, in one hand-over to the page.
  void present(const console::Frame& frame) override;
  // Waits, without polling, for the page's next input event.
  std::optional<console::InputEvent> readInput(bool wait) override;
  console::Date today() override;
  void beep() override;
  void setWorkAtRisk(std::string_view what) override;

  // Opens the print dialog. A printout never fails here: the user may close
  // the dialog, and the program goes on with everything it had.
  void printJob(std::string_view bytes, std::string_view title) override;

  console::FileInfo inspectFile(const std::string& name, bool ignoreCase) override;
  std::string readFile(const std::string& name, std::uint64_t offset, std::size_t length) override;
  // Keeps the file in memory and downloads it. A failure of either is told
  // under the screen and does not end the program, so nothing is lost.
  void replaceFile(const std::string& name, std::string_view contents) override;
  void deleteFile(const std::string& name) override;

 private:
  std::optional<console::Frame> shown_;  // what the page shows
  std::deque<console::InputEvent> input_;

  void take(const std::string& event);
};

}  // namespace web
