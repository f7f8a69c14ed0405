// SPDX-License-Identifier: MIT
#include "catalogue/catalogue_program.h"
#include "web/browser_main.h"

int main() { return web::runInBrowser("tallybook", catalogue::runTallybook); }
