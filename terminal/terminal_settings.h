// SPDX-License-Identifier: MIT
// Everything the terminal session goes by, read once at start from the
// environment, the terminfo entry and the command line, and handed to the
// session as a plain value: nothing is passed on through the environment,
// and the session holds no policy of its own.
#pragma once

#include <chrono>

#include "console/terminal_charset.h"
#include "terminal/terminal_abilities.h"

namespace console {

struct TerminalSettings {
  TerminalAbilities abilities;
  // Mouse reports asked for: not with NO_MOUSE or --no-mouse, for users who
  // want their terminal's own text selection.
  bool mouse = true;
  // Colours become reverse video and bold: NO_COLOR, or fewer than 8 colours.
  bool monochrome = false;
  // The PC's shades as the nearest 256-colour entries (terminfo's colors).
  bool indexedColours = false;
  // The PC's shades as 24-bit colour (COLORTERM, or terminfo's RGB or Tc).
  bool trueColour = false;
  // Erasing fills in the current background colour (terminfo's bce, or a
  // terminal known to).
  bool eraseInBackground = false;
  // How long a lone ESC waits for the rest of a sequence (ESCDELAY).
  std::chrono::milliseconds escapeDelay{25};
  // The locale's character set.
  TerminalCharset charset;
};

// The settings for a terminal with these abilities, from the environment
// (TERM, TMUX, COLORTERM, NO_COLOR, NO_MOUSE, ESCDELAY, the locale), with
// the mouse left off where the command line said --no-mouse.
TerminalSettings settingsOfEnvironment(const TerminalAbilities& abilities, bool noMouseOption);

// The rules, each from the value it reads (nullptr: unset).
// The lone-ESC wait ESCDELAY asks for (whole milliseconds), or the usual.
std::chrono::milliseconds escapeDelayOf(const char* escDelay);
// Whether NO_MOUSE leaves the mouse alone: set to anything.
bool wantsMouse(const char* noMouse);
// Whether colours become attributes: NO_COLOR set to anything, or a
// terminal with fewer than 8 colours.
bool wantsMonochrome(const char* noColor, int colours);
// Whether a COLORTERM value announces 24-bit colour.
bool announcesTrueColour(const char* colorterm);
// Whether the terminal named by TERM erases characters in the current
// background colour (ESC[nX): the usual emulators do; GNU screen does only
// when told to, so it is left out unless tmux is the one behind it.
bool erasesInBackgroundColour(const char* term, const char* tmux);

}  // namespace console
