// SPDX-License-Identifier: MIT
#include "story/story_menu.h"

#include "console/console.h"
#include "story/composer.h"
#include "story/story_table.h"
#include "story/title_screen.h"

namespace story {

namespace {
using namespace console::palette;
constexpr int kFirstItemRow = 9;
}  // namespace

void writeMenuTitles(const Profile& profile, StoryBuffer& buffer) {
  for (int item = 1; item <= kStoryCount; ++item) {
    buffer.line(item) = expandTemplate(storyForMenuKey(item).menuTitle, profile);
  }
}

int menuColumn(const std::string& firstTitle) {
  return (console::kColumns - static_cast<int>(firstTitle.size())) / 2 - 2;
}

Step showStoryMenu(console::Console& console, FablewickState& state) {
  StoryBuffer& buffer = state.buffer;
  writeMenuTitles(state.profile, buffer);
  const int column = menuColumn(buffer.line(1));

  console.setColours(kLightGrey, kBlue);
  console.clearScreen();
  drawHeader(console);

  const std::string dedication =
      "These stories are specially designed for " + state.profile.name + ".";
  console.setColours(kLightRed, kBlue);
  console.locate(5, (console::kColumns - static_cast<int>(dedication.size())) / 2);
  console.printLine(dedication);

  console.setColours(kLightGrey, kBlue);
  for (int item = 1; item <= kStoryCount; ++item) {
    const int row = kFirstItemRow + item - 1;
    const std::string label = std::to_string(item) + " - ";
    console.locate(row, column);
    console.print(label);
    console.printLine(buffer.line(item));
    console.addClickPlace(row, column, static_cast<int>(label.size() + buffer.line(item).size()),
                          std::to_string(item));
  }
  // ESC in the prompt line leaves, as its key does.
  console.addClickPlace(15, 47, 3, console::ordinaryKey(console::ascii::kEscape));
  console.locate(15, 20);
  console.printLine("Enter your story choice or ESC to leave");

  for (;;) {
    console.setColours(kBlack, kBlack);
    const console::KeyCode key = console.waitKey();
    if (console::firstCode(key) == console::ascii::kEscape) return {ScreenId::Questions};
    // Any other key empties the buffer before it is looked at, as the menu
    // has always done; the titles come back when the menu is drawn again.
    resetStoryBuffer(buffer);
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '0' + kStoryCount) {
      const int story = key[0] - '0';
      composeStory(storyForMenuKey(story), state.profile, buffer);
      return {ScreenId::StoryPage, story, 1};
    }
  }
}

}  // namespace story
