// SPDX-License-Identifier: MIT
#include "terminal/terminal_settings.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/key_decoder.h"
#include "terminal/locale_charset.h"

namespace console {

TerminalSettings settingsOfEnvironment(const TerminalAbilities& abilities, bool noMouseOption) {
  TerminalSettings settings;
  settings.abilities = abilities;
  settings.mouse = !noMouseOption && wantsMouse(std::getenv("NO_MOUSE"));
  settings.monochrome = wantsMonochrome(std::getenv("NO_COLOR"), abilities.colours);
  settings.indexedColours = abilities.colours >= 256;
  settings.trueColour = announcesTrueColour(std::getenv("COLORTERM")) || abilities.directColour;
  settings.eraseInBackground = abilities.backgroundColourErase ||
                               erasesInBackgroundColour(std::getenv("TERM"), std::getenv("TMUX"));
  settings.escapeDelay = escapeDelayOf(std::getenv("ESCDELAY"));
  settings.charset = charsetOfLocale();
  return settings;
}

std::chrono::milliseconds escapeDelayOf(const char* escDelay) {
  // As ncurses reads it: whole milliseconds. Anything else, or a wait too
  // long to be meant, leaves the usual one.
  constexpr long kLongest = 10000;
  if (escDelay == nullptr || *escDelay == '\0' || std::strlen(escDelay) > 5) {
    return KeyDecoder::kEscapeTimeout;
  }
  long milliseconds = 0;
  for (const char* c = escDelay; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return KeyDecoder::kEscapeTimeout;
    milliseconds = milliseconds * 10 + (*c - '0');
  }
  if (milliseconds > kLongest) return KeyDecoder::kEscapeTimeout;
  return std::chrono::milliseconds(milliseconds);
}

bool wantsMouse(const char* noMouse) { return noMouse == nullptr || *noMouse == '\0'; }

bool wantsMonochrome(const char* noColor, int colours) {
  return (noColor != nullptr && *noColor != '\0') || colours < 8;
}

bool announcesTrueColour(const char* colorterm) {
  if (colorterm == nullptr) return false;
  return std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0;
}

bool erasesInBackgroundColour(const char* term, const char* tmux) {
  if (term == nullptr) return false;
  const std::string_view name = term;
  constexpr std::string_view kErasing[] = {"xterm", "vte",  "gnome",  "konsole",
                                           "tmux",  "rxvt", "linux",  "alacritty",
                                           "kitty", "foot", "wezterm"};
  for (std::string_view family : kErasing) {
    if (name.substr(0, family.size()) == family) return true;
  }
  return name.substr(0, 6) == "screen" && tmux != nullptr && *tmux != '\0';
}

}  // namespace console
