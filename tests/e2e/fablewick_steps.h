// SPDX-License-Identifier: MIT
// Walking fablewick from screen to screen in a pseudo-terminal, each step
// waiting until the screen it leads to is really there.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pty_program.h"

namespace e2e {
class ScratchFolder;
}

namespace e2e::fablewick {

inline constexpr std::string_view kTitlePrompt = "Press any key to begin";
inline constexpr std::string_view kNamePrompt = "What is your first name? ";
inline constexpr std::string_view kFriendPrompt = "What is the first name of a friend of yours? ";
inline constexpr std::string_view kMenuPrompt = "Enter your story choice or ESC to leave";
inline constexpr std::string_view kPrintPrompt =
    "Press any key when the printer is ready or ESC to cancel.";
inline constexpr std::string_view kFirstKeyBar =
    "ESC - Menu                     F1 - Print                  PgDn - Next Page";
inline constexpr std::string_view kMiddleKeyBar =
    "ESC - Menu        F1 - Print        PgUp - Previous Page       PgDn - Next Page";
inline constexpr std::string_view kLastKeyBar =
    "ESC - Menu                     F1 - Print                  PgUp - Previous Page";

struct Answers {
  std::string name = "mary";
  std::string friendName = "tom";
  // One key per picker: colour, fruit, second colour, vegetable, candy, shape.
  std::string picks = "obgpcs";
};

Launch launch();

// Starts the program and waits for its title screen.
std::unique_ptr<PtyProgram> start(const ScratchFolder& folder, Launch how = launch());

// Title screen to the first-name question.
void leaveTitle(PtyProgram& program, std::string_view key = "x");
// From the first-name question to the story menu.
void answerQuestions(PtyProgram& program, const Answers& answers = {});
// Start to story menu in one go.
std::unique_ptr<PtyProgram> startAtMenu(const ScratchFolder& folder, const Answers& answers = {},
                                        Launch how = launch());
// From the menu, the first page of story `key` (1-5).
void openStory(PtyProgram& program, int key);
// Presses a key and waits for row 24 to show `keyBar`.
void pageTo(PtyProgram& program, std::string_view key, std::string_view keyBar);
// F1 on a page, then waits for the print prompt.
void openPrintPrompt(PtyProgram& program, std::string_view f1 = "\x1bOP");

}  // namespace e2e::fablewick
