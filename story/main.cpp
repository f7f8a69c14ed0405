// SPDX-License-Identifier: MIT
#include "story/help_text.h"
#include "story/story_program.h"
#include "terminal/program_main.h"

int main(int argc, char** argv) {
  return console::runProgram(console::argumentsOf(argc, argv), story::kFablewickAbout,
                             story::runFablewick);
}
