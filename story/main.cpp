// SPDX-License-Identifier: MIT
#include "console/program_main.h"
#include "story/help_text.h"
#include "story/story_program.h"

int main(int argc, char** argv) {
  return console::runProgram(console::argumentsOf(argc, argv), story::kFablewickAbout,
                             story::runFablewick);
}
