// SPDX-License-Identifier: MIT
#include "story/help_text.h"

#include <string>
#include <string_view>

namespace story {

namespace {

constexpr std::string_view kSummary =
    "Asks a child's name, a friend's name and six picks, then tells five stories\n"
    "woven from the answers, page by page, to read on screen or to print.\n"
    "Runs full screen in a terminal of at least 80 columns and 24 rows.\n";

constexpr std::string_view kKeys =
    "  letters, Enter     type a name, then go on (Backspace rubs out)\n"
    "  a first letter     pick the word that starts with it\n"
    "  1-5                choose a story on the menu\n"
    "  PgDn, PgUp         turn the pages of a story\n"
    "  F1                 print the story\n"
    "  ESC                go back: from a story to the menu, from the menu to the\n"
    "                     questions; at a question, leave\n";

std::string files(const console::DataPlace& /*data*/) {
  return "  lpt1.txt   printouts, added to in the current folder when no default\n"
         "             print queue is set (lpstat -d); otherwise they go to that queue\n";
}

}  // namespace

const console::ProgramAbout kFablewickAbout{"fablewick", kSummary, kKeys, files, ""};

}  // namespace story
