// SPDX-License-Identifier: MIT
#include "story/story_pages.h"

#include <algorithm>

#include "console/console.h"
#include "story/composer.h"

namespace story {

namespace {

using namespace console::palette;

constexpr const char* kFirstPageKeys =
    "ESC - Menu                     F1 - Print                  PgDn - Next Page";
constexpr const char* kMiddlePageKeys =
    "ESC - Menu        F1 - Print        PgUp - Previous Page       PgDn - Next Page";
constexpr const char* kLastPageKeys =
    "ESC - Menu                     F1 - Print                  PgUp - Previous Page";

void drawPage(console::Console& console, const FablewickState& state, const StoryText& story,
              int page) {
  const bool first = page == 1;
  const bool last = page == pageCount(story);
  console.setColours(kLightGrey, kBlue);
  console.clearScreen();
  console.setColours(kRed, kBlue);
  console.locate(24, 1);
  const std::string_view keyBar = first ? kFirstPageKeys : last ? kLastPageKeys : kMiddlePageKeys;
  console.print(keyBar);
  // Each item the key bar names answers a click with its key.
  console.addClickPlacesIn(24, 1, keyBar,
                           {{"ESC - Menu", console::ordinaryKey(console::ascii::kEscape)},
                            {"F1 - Print", console::extendedKey(console::scan::kF1)},
                            {"PgUp - Previous Page", console::extendedKey(console::scan::kPgUp)},
                            {"PgDn - Next Page", console::extendedKey(console::scan::kPgDn)}});
  // The wheel turns the pages.
  console.setWheelKeys(console::extendedKey(console::scan::kPgUp),
                       console::extendedKey(console::scan::kPgDn));
  console.setColours(kLightGrey, kBlue);
  console.locate(2, 1);
  console.setColours(kLightRed, kBlue);
  console.tab(state.buffer.titleColumn);
  console.printLine(state.buffer.line(1));
  console.setColours(kLightGrey, kBlue);
  if (!first) console.printLine();
  for (int line = pageFirstLine(story, page); line <= pageLastLine(story, page); ++line) {
    console.printLine(state.buffer.line(line));
  }
}

}  // namespace

int pageCount(const StoryText& story) {
  return static_cast<int>(std::count_if(story.pageStarts.begin(), story.pageStarts.end(),
                                        [](int start) { return start != 0; }));
}

int pageFirstLine(const StoryText& story, int page) {
  return story.pageStarts.at(static_cast<std::size_t>(page - 1));
}

int pageLastLine(const StoryText& story, int page) {
  return page == pageCount(story) ? story.lastLine : pageFirstLine(story, page + 1) - 1;
}

Step showStoryPage(console::Console& console, FablewickState& state, int story, int page) {
  const StoryText& text = storyForMenuKey(story);
  drawPage(console, state, text, page);
  for (;;) {
    console.setColours(kBlack, kBlack);
    const console::KeyCode key = console.waitKey();
    if (console::isExtended(key, console::scan::kF1)) {
      state.returnPage = page;
      return {ScreenId::PrintPrompt, story, page};
    }
    if (console::isExtended(key, console::scan::kPgDn) && page < pageCount(text)) {
      return {ScreenId::StoryPage, story, page + 1};
    }
    if (console::isExtended(key, console::scan::kPgUp) && page > 1) {
      return {ScreenId::StoryPage, story, page - 1};
    }
    if (console::lastCode(key) == console::ascii::kEscape) return {ScreenId::StoryMenu};
  }
}

void printStory(console::Console& console, const StoryText& story, const StoryBuffer& buffer) {
  // The job is called what the sheet's first line says.
  console.setPrintoutTitle(buffer.line(1));
  console::Printer& printer = console.printer();
  printer.tab(buffer.titleColumn);
  printer.printLine(buffer.line(1));
  for (int line = 2; line <= story.lastLine; ++line) {
    printer.printLine(buffer.line(line));
    const auto& extra = story.extraPrintedBlankAfter;
    if (std::find(extra.begin(), extra.end(), line) != extra.end()) printer.printLine(" ");
  }
  printer.formFeed();
}

Step runPrintFlow(console::Console& console, FablewickState& state, int story) {
  console.setColours(kLightGrey, kBlue);
  console.clearScreen();
  console.setColours(kBrown, kBlue);
  console.locate(1, 35);
  console.printLine("FABLEWICK");
  console.setColours(kBrightWhite, kBlue);
  console.locate(12, 1);
  constexpr std::string_view kPrinterReady =
      "Press any key when the printer is ready or ESC to cancel.";
  console.printLine(kPrinterReady);
  console.addClickPlacesIn(
      12, 1, kPrinterReady,
      {{"Press any key when the printer is ready", console::ordinaryKey(console::ascii::kEnter)},
       {"ESC to cancel", console::ordinaryKey(console::ascii::kEscape)}});
  console.setColours(kBlack, kBlack);
  const console::KeyCode key = console.waitKey();
  if (console::firstCode(key) != console::ascii::kEscape) {
    try {
      printStory(console, storyForMenuKey(story), state.buffer);
    } catch (const console::Failure& failure) {
      console.setColours(kLightRed, kBlue);
      console.locate(14, 1);
      console.printLine(std::string("The story could not be printed: ") + failure.what() + ".");
      console.setColours(kLightGrey, kBlue);
      console.locate(16, 1);
      constexpr std::string_view kGoBack =
          "Check the printer, then press any key to go back to the story.";
      console.printLine(kGoBack);
      console.addClickPlacesIn(16, 1, kGoBack,
                               {{"press any key to go back to the story",
                                 console::ordinaryKey(console::ascii::kEnter)}});
      console.setColours(kBlack, kBlack);
      console.waitKey();
    }
  }
  return {ScreenId::StoryPage, story, state.returnPage};
}

}  // namespace story
