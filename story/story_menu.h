// SPDX-License-Identifier: MIT
// The story menu: five titles built from the profile, chosen by number.
#pragma once

#include <string>

#include "story/flow.h"

namespace console {
class Console;
}

namespace story {

// Writes the five menu titles into lines 1 to 5 of the buffer.
void writeMenuTitles(const Profile& profile, StoryBuffer& buffer);

// The column at which the five items start: item 1 centred with its label.
int menuColumn(const std::string& firstTitle);

// Draws the menu and waits for a story number (the story is composed and
// its first page comes next) or ESC (back to the questions).
Step showStoryMenu(console::Console& console, FablewickState& state);

}  // namespace story
