// SPDX-License-Identifier: MIT
#include "story/story_program.h"
#include "web/browser_main.h"

int main() { return web::runInBrowser("fablewick", story::runFablewick); }
