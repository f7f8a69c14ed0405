// SPDX-License-Identifier: MIT
#include "story/composer.h"

#include <array>
#include <stdexcept>

#include "story/grammar.h"
#include "story/story_table.h"

namespace story {

namespace {

constexpr int kScreenWidth = 80;

struct SlotRule {
  std::string_view name;
  std::string (*fill)(const Profile&);
};

std::string withArticle(const std::string& word) {
  std::string text(articleFor(word));
  text += ' ';
  text += word;
  return text;
}

// Every slot a story template may use, and how its text is formed.
constexpr std::array<SlotRule, 15> kSlotRules{{
    {"Name", [](const Profile& p) { return p.name; }},
    {"Friend", [](const Profile& p) { return p.friendName; }},
    {"Color", [](const Profile& p) { return p.color; }},
    {"Fruit", [](const Profile& p) { return p.fruit; }},
    {"Shade", [](const Profile& p) { return p.shade; }},
    {"Vegetable", [](const Profile& p) { return p.vegetable; }},
    {"Candy", [](const Profile& p) { return p.candy; }},
    {"Shape", [](const Profile& p) { return p.shape; }},
    {"CandyTitle", [](const Profile& p) { return candyTitle(p.candy); }},
    {"Fruit+s", [](const Profile& p) { return fruitPlural(p.fruit); }},
    {"Vegetable+s", [](const Profile& p) { return vegetablePlural(p.vegetable); }},
    {"Shape+s", [](const Profile& p) { return shapePlural(p.shape); }},
    {"a Color", [](const Profile& p) { return withArticle(p.color); }},
    {"a Shade", [](const Profile& p) { return withArticle(p.shade); }},
    {"a Shape", [](const Profile& p) { return withArticle(p.shape); }},
}};

[[noreturn]] void rejectTemplate(std::string_view text, const std::string& why) {
  throw std::logic_error("story template \"" + std::string(text) + "\": " + why);
}

void appendSlot(std::string& out, std::string_view slot, std::string_view text,
                const Profile& profile) {
  for (const SlotRule& rule : kSlotRules) {
    if (rule.name == slot) {
      out += rule.fill(profile);
      return;
    }
  }
  rejectTemplate(text, "unknown slot {" + std::string(slot) + "}");
}

// Appends rather than returns, so that composing into the buffer again
// reuses each line's storage.
void appendExpansion(std::string& out, std::string_view text, const Profile& profile) {
  constexpr std::size_t npos = std::string_view::npos;
  std::size_t position = 0;
  for (;;) {
    const std::size_t open = text.find('{', position);
    const std::string_view fixed = text.substr(position, open - position);
    if (fixed.find('}') != npos) rejectTemplate(text, "'}' without '{'");
    out.append(fixed);
    if (open == npos) return;

    const std::size_t close = text.find('}', open + 1);
    if (close == npos) rejectTemplate(text, "'{' without '}'");
    const std::string_view slot = text.substr(open + 1, close - open - 1);
    if (slot.find('{') != npos) rejectTemplate(text, "'{' without '}'");
    appendSlot(out, slot, text, profile);
    position = close + 1;
  }
}

void writeLine(std::string& line, std::string_view text, const Profile& profile) {
  line.clear();
  appendExpansion(line, text, profile);
}

}  // namespace

const StoryText& storyForMenuKey(int key) {
  if (key < 1 || key > kStoryCount) {
    throw std::out_of_range("no story has menu key " + std::to_string(key));
  }
  return *kStories[static_cast<std::size_t>(key - 1)];
}

int titleColumnFor(std::size_t titleLength) {
  // Every title is well under 80 characters, so the halving of a
  // non-negative number rounds down.
  return (kScreenWidth - static_cast<int>(titleLength)) / 2;
}

std::string expandTemplate(std::string_view text, const Profile& profile) {
  std::string expanded;
  appendExpansion(expanded, text, profile);
  return expanded;
}

void composeStory(const StoryText& story, const Profile& profile, StoryBuffer& buffer) {
  if (story.lastLine < 2 || story.lastLine > StoryBuffer::kLineCount ||
      story.body.size() != static_cast<std::size_t>(story.lastLine - 1)) {
    throw std::logic_error("story \"" + std::string(story.title) + "\" has " +
                           std::to_string(story.body.size()) + " body lines for last line " +
                           std::to_string(story.lastLine));
  }
  writeLine(buffer.line(1), story.title, profile);
  buffer.titleColumn = titleColumnFor(buffer.line(1).size());

  int number = 2;
  for (const char* text : story.body) {
    if (text != kUnwritten) writeLine(buffer.line(number), text, profile);
    ++number;
  }
}

}  // namespace story
