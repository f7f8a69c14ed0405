#include "catalogue/catalogue_program.h"
#include "console/program_main.h"

int main() { return console::runProgram("tallybook", catalogue::runTallybook); }
