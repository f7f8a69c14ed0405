// SPDX-License-Identifier: MIT
// Story composition: a story's title and body templates filled from the
// profile and written into the story line buffer, ready to show and print.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "story/profile.h"
#include "story/story_buffer.h"
#include "story/story_text.h"

namespace story {

// The story of menu key 1 to kStoryCount (story/story_table.h); any other
// number throws std::out_of_range.
const StoryText& storyForMenuKey(int key);

// A title of this many characters is centred on the 80 columns by starting
// it at (80 - length) / 2, rounded down.
int titleColumnFor(std::size_t titleLength);

// The template with every slot replaced by its text (the slots are listed in
// story_text.h). A slot name the stories do not know, or a brace left open
// or unopened, is a fault in the story data and throws std::logic_error.
std::string expandTemplate(std::string_view text, const Profile& profile);

// Writes the story's title into line 1, sets the title column, and writes
// lines 2 to the story's last line from its templates. Lines the story
// leaves unwritten keep what the buffer reset put there, so the caller
// resets the buffer first. A story whose body does not match its last line
// throws std::logic_error.
void composeStory(const StoryText& story, const Profile& profile, StoryBuffer& buffer);

}  // namespace story
