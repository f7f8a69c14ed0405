// SPDX-License-Identifier: MIT
// The character set of the terminal's locale, as the environment names it
// (LC_ALL, LC_CTYPE, LANG). The rules for writing glyphs in a set live in
// console/terminal_charset.h; this reads which set the locale is.
#pragma once

#include "console/terminal_charset.h"

namespace console {

// UTF-8 where the locale says so; otherwise the locale's single-byte set.
// The C locale's ASCII where the environment names none that exists.
TerminalCharset charsetOfLocale();

}  // namespace console
