// SPDX-License-Identifier: MIT
// What the terminal session's signal handlers share with it. The handlers
// only record what came (flags, and a byte on a self-pipe so that a waiting
// select() wakes up); the session acts on it in its key wait. The one
// exception is a dying process (a crash, or a second ending signal while the
// program is stuck): then the handler itself puts the terminal back, with
// async-signal-safe calls only.
#pragma once

#include <termios.h>

#include <cstddef>
#include <functional>
#include <string_view>

namespace console::terminal_signals {

// Alternate screen, autowrap off (so the bottom-right cell can be written
// without scrolling), cursor hidden.
inline constexpr std::string_view kEnterFullScreen = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// The reverse, with the colours reset and the screen cleared first: the main
// screen gets none of our colours, and where the terminal has no alternate
// screen (the Linux console, GNU screen by default) the shell's prompt comes
// back on a clear screen rather than on our last frame.
// The plain set as G0 undoes line drawing cut off half way (a non-UTF-8
// locale's boxes).
inline constexpr std::string_view kLeaveFullScreen =
    "\x1b[0m\x1b[H\x1b[2J\x1b(B\x1b[?25h\x1b[?7h\x1b[?1049l";

// The kitty keyboard protocol: the query (a terminal that speaks it
// answers CSI ? flags u; others ignore it), and its "disambiguate" level
// switched on and off again. With it, ESC comes as a sequence of its own
// and needs no wait.
inline constexpr std::string_view kAskKeyboardProtocol = "\x1b[?u";
inline constexpr std::string_view kPushKeyboardProtocol = "\x1b[>1u";
inline constexpr std::string_view kPopKeyboardProtocol = "\x1b[<u";

// Mouse reports: button presses and releases (and the wheel), in SGR form.
inline constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";

// Forgets what was recorded before a session began.
void resetRecorded();
// The signal that asked the program to end (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT), or 0.
int endSignal();
// Each answers whether its signal came since last asked, and forgets it.
bool takeStopRequest();  // Ctrl-Z
bool takeContinued();    // SIGCONT
bool takeResized();      // SIGWINCH

// The self-pipe; -1 while there is none.
void setWakePipe(int readFd, int writeFd);
int wakeReadFd();
int wakeWriteFd();

// A stack for the crash handler, so that it still runs after a stack
// overflow.
char* alternateStack();
std::size_t alternateStackSize();

// What a dying process must put back, and where: set before the handlers
// are installed, and kept current as the session changes the terminal.
termios& originalModes();
void setTerminal(int terminalFd, int outputFd);
void markRawMode(bool on);
bool inRawMode();
void markFullScreen(bool on);
bool inFullScreen();
void markKeyboardProtocol(bool on);
bool inKeyboardProtocol();
void markMouse(bool on);
bool inMouse();

// Installs the handlers (SIGPIPE ignored, so a printing pipe cannot kill
// the program); each installation pushes its own undo through `pushUndo`.
void installHandlers(const std::function<void(std::function<void()>)>& pushUndo);

}  // namespace console::terminal_signals
