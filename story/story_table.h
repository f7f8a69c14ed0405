// SPDX-License-Identifier: MIT
// The stories in menu order: menu key k picks kStories[k - 1]. Each story is
// one file in story/stories/; a new story is that file, its line here and
// its row in the table, and the menu, the composer and the tests that go
// through every story follow.
#pragma once

#include <array>

#include "story/story_text.h"

namespace story {

extern const StoryText kMonsterStory;
extern const StoryText kParkStory;
extern const StoryText kRaceTrackStory;
extern const StoryText kAdventureStory;
extern const StoryText kCandyFactoryStory;

inline constexpr std::array kStories{&kMonsterStory, &kParkStory, &kRaceTrackStory,
                                     &kAdventureStory, &kCandyFactoryStory};
inline constexpr int kStoryCount = static_cast<int>(kStories.size());
static_assert(kStoryCount <= 9, "the menu picks a story by one digit");

}  // namespace story
