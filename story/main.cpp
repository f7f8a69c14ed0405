#include "console/program_main.h"
#include "story/story_program.h"

int main() { return console::runProgram("fablewick", story::runFablewick); }
