// SPDX-License-Identifier: MIT
#include "story/story_program.h"

#include "console/console.h"
#include "story/questions.h"
#include "story/story_menu.h"
#include "story/story_pages.h"
#include "story/title_screen.h"

namespace story {

void runFablewick(console::Console& console) {
  FablewickState state;
  Step step{ScreenId::TitleScreen};
  while (step.screen != ScreenId::End) {
    switch (step.screen) {
      case ScreenId::TitleScreen:
        step = showTitleScreen(console);
        break;
      case ScreenId::Questions:
        step = runQuestions(console, state);
        break;
      case ScreenId::StoryMenu:
        step = showStoryMenu(console, state);
        break;
      case ScreenId::StoryPage:
        step = showStoryPage(console, state, step.story, step.page);
        break;
      case ScreenId::PrintPrompt:
        step = runPrintFlow(console, state, step.story);
        break;
      case ScreenId::End:
        break;
    }
  }
}

}  // namespace story
