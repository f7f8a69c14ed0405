// SPDX-License-Identifier: MIT
// The story program from its title screen to its end.
#pragma once

namespace console {
class Console;
}

namespace story {

void runFablewick(console::Console& console);

}  // namespace story
