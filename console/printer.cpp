// SPDX-License-Identifier: MIT
#include "console/printer.h"

#include "console/backend.h"
#include "console/cp437.h"

namespace console {

namespace {
constexpr char kFormFeed = '\f';
constexpr int kFirstPrintable = 32;
constexpr int kDelete = 127;
}  // namespace

Printer::~Printer() {
  // Whatever was sent without a closing form feed still reaches the queue
  // when the program ends; a fault at that point has nobody left to tell.
  try {
    close();
  } catch (...) {
  }
}

void Printer::writeCharacter(std::uint8_t code) {
  appendAsText(job_, code);
  if (code < kFirstPrintable) return;  // control codes take no column
  ++column_;
  // The printer has no pending wrap: the line ends as soon as it is full.
  if (width_ > 0 && column_ > width_) writeLineEnd();
}

void Printer::writeLineEnd() {
  job_ += "\r\n";
  column_ = 1;
}

void Printer::formFeed() {
  job_.push_back(kFormFeed);
  submit();
}

void Printer::close() {
  if (!job_.empty()) submit();
}

void Printer::submit() {
  std::string job;
  job.swap(job_);
  // The column count is the printer's own and survives the form feed.
  backend_.printJob(job, title_);
}

std::string printoutTitleText(std::string_view text) {
  std::string title;
  for (const char byte : text) {
    const auto code = static_cast<std::uint8_t>(byte);
    // Codes below 32 and 127 draw pictures on the screen, but here they
    // would be control characters; a title has no use for them.
    if (code < kFirstPrintable || code == kDelete) continue;
    if (code == ' ' && title.empty()) continue;
    appendAsText(title, code);
  }
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title;
}

}  // namespace console
