// SPDX-License-Identifier: MIT
// The story line buffer: the 52 lines into which a story is composed, and
// the column at which its title starts. The story pages and the printout
// show and print these lines as they stand.
#pragma once

#include <array>
#include <string>

namespace story {

struct StoryBuffer {
  static constexpr int kLineCount = 52;
  // The buffer reset blanks this many lines; lines past it keep whatever
  // the last story that reached them left there.
  static constexpr int kResetLineCount = 40;
  static constexpr const char* kBlankLine = " ";

  StoryBuffer();

  // Lines are numbered 1 to 52; any other number throws std::out_of_range.
  std::string& line(int number);
  const std::string& line(int number) const;

  // The column (counted from 1) at which line 1 starts on screen and paper.
  int titleColumn = 1;

 private:
  // Index 0 is unused, so that the index is the line number.
  std::array<std::string, kLineCount + 1> lines_;
};

// Lines 1 to 40 become a single space each; lines 41 to 52 stay as they are.
void resetStoryBuffer(StoryBuffer& buffer);

}  // namespace story
