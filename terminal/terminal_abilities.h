// SPDX-License-Identifier: MIT
// What the terminal named by TERM can do, as its terminfo entry says: enough
// to tell a terminal the programs cannot drive (no cursor addressing), how
// many colours it has and how it erases.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct TerminalAbilities {
  bool cursorAddressing = true;
  int colours = 8;  // 0 for a terminal without colours
  // 24-bit colour (SGR 38;2 and 48;2), as the extended capabilities "RGB"
  // or "Tc" announce it.
  bool directColour = false;
  // Erases (ED, EL, ECH) fill with the current background colour ("bce").
  bool backgroundColourErase = false;
};

// Reads a compiled terminfo entry (either number format); nothing when the
// bytes are not one.
std::optional<TerminalAbilities> parseTerminfo(std::string_view bytes);

// The folders terminfo entries are looked for in, in order: TERMINFO,
// ~/.terminfo, TERMINFO_DIRS (an empty item there meaning the system's),
// then the system's own.
std::vector<std::string> terminfoFolders();

// The abilities of the terminal `term` names. Found in no folder, the name
// decides: "dumb" and "unknown" can do nothing, the old VT names have no
// colours, and any other name (a new terminal whose entry is not installed
// here) is taken to be a modern colour terminal.
TerminalAbilities describeTerminal(std::string_view term, const std::vector<std::string>& folders);

// The abilities of the terminal the environment's TERM names, looked up in
// terminfoFolders().
TerminalAbilities describeTerminalOfEnvironment();

// Why the programs cannot run on the terminal TERM names (`term` null when
// TERM is unset), in words the user can act on; "" when they can.
std::string whyTerminalIsUnusable(const char* term, const TerminalAbilities& abilities);

}  // namespace console
