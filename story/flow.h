// SPDX-License-Identifier: MIT
// The screens of the story program and the state they share. Each screen is
// a function that draws, runs its key loop and says which screen comes
// next; runFablewick() loops over them, so going round menu, story and
// questions any number of times never deepens the stack.
#pragma once

#include "story/profile.h"
#include "story/story_buffer.h"

namespace story {

enum class ScreenId { TitleScreen, Questions, StoryMenu, StoryPage, PrintPrompt, End };

struct Step {
  ScreenId screen = ScreenId::End;
  int story = 0;  // menu key of the story shown, 1-5
  int page = 0;   // page of that story, 1-3
};

// Everything the program keeps for the whole run.
struct FablewickState {
  Profile profile;
  StoryBuffer buffer;
  int returnPage = 1;  // the page the print flow goes back to
};

}  // namespace story
