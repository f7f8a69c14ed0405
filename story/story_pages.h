// SPDX-License-Identifier: MIT
// A composed story shown page by page, and printed.
#pragma once

#include "story/flow.h"
#include "story/story_text.h"

namespace console {
class Console;
}

namespace story {

// How many pages the story has (2 or 3), and the buffer lines of one page.
int pageCount(const StoryText& story);
int pageFirstLine(const StoryText& story, int page);
int pageLastLine(const StoryText& story, int page);

// Draws the page and runs its key loop: PgDn, PgUp, F1 (print) and ESC
// (back to the menu).
Step showStoryPage(console::Console& console, FablewickState& state, int story, int page);

// The print prompt: any key prints the story, ESC cancels; either way the
// page F1 was pressed on comes back. A printer failure is shown here and
// the story is kept, so the user can try again.
Step runPrintFlow(console::Console& console, FablewickState& state, int story);

// Sends the story to the printer: title at its column, the body lines, the
// story's extra blank lines, a form feed.
void printStory(console::Console& console, const StoryText& story, const StoryBuffer& buffer);

}  // namespace story
