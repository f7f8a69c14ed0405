// SPDX-License-Identifier: MIT
#include "catalogue/catalogue_program.h"
#include "catalogue/help_text.h"
#include "terminal/program_main.h"

int main(int argc, char** argv) {
  return console::runProgram(console::argumentsOf(argc, argv), catalogue::kTallybookAbout,
                             catalogue::runTallybook);
}
