// SPDX-License-Identifier: MIT
#include "story/story_buffer.h"

#include <stdexcept>

namespace story {

namespace {

std::size_t indexOf(int number) {
  if (number < 1 || number > StoryBuffer::kLineCount) {
    throw std::out_of_range("story line " + std::to_string(number) + " is outside 1 to " +
                            std::to_string(StoryBuffer::kLineCount));
  }
  return static_cast<std::size_t>(number);
}

}  // namespace

// Every line starts out blank, so that a line no story has reached yet
// still reads as an empty row.
StoryBuffer::StoryBuffer() { lines_.fill(kBlankLine); }

std::string& StoryBuffer::line(int number) { return lines_[indexOf(number)]; }

const std::string& StoryBuffer::line(int number) const { return lines_[indexOf(number)]; }

void resetStoryBuffer(StoryBuffer& buffer) {
  for (int number = 1; number <= StoryBuffer::kResetLineCount; ++number) {
    buffer.line(number) = StoryBuffer::kBlankLine;
  }
}

}  // namespace story
