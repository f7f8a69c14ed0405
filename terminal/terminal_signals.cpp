// SPDX-License-Identifier: MIT
#include "terminal/terminal_signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include "console/failure.h"
#include "terminal/leftovers.h"
#include "terminal/write_all.h"

namespace console::terminal_signals {

namespace {

// What signal handlers share with the session. A handler may only touch
// sig_atomic_t flags, fixed data set up before it was installed, and
// async-signal-safe calls; everything else happens in readInput().
volatile std::sig_atomic_t gEndSignal = 0;
volatile std::sig_atomic_t gStopRequested = 0;
volatile std::sig_atomic_t gContinued = 0;
volatile std::sig_atomic_t gResized = 0;
// The self-pipe: a handler writes a byte so that select() wakes up even when
// the signal came just before it was entered.
volatile std::sig_atomic_t gWakeRead = -1;
volatile std::sig_atomic_t gWakeWrite = -1;
// What a dying process must undo, and where.
volatile std::sig_atomic_t gRawMode = 0;
volatile std::sig_atomic_t gFullScreen = 0;
volatile std::sig_atomic_t gKeyboardProtocol = 0;
volatile std::sig_atomic_t gMouse = 0;
volatile std::sig_atomic_t gTerminalFd = -1;
volatile std::sig_atomic_t gOutputFd = -1;
termios gOriginal{};

enum class Role { End, Stop, Continue, Resize, Crash, Ignore };

struct HandledSignal {
  int number;
  Role role;
};

constexpr HandledSignal kHandledSignals[] = {
    {SIGINT, Role::End},      {SIGTERM, Role::End},   {SIGHUP, Role::End},
    {SIGQUIT, Role::End},     {SIGTSTP, Role::Stop},  {SIGCONT, Role::Continue},
    {SIGWINCH, Role::Resize}, {SIGSEGV, Role::Crash}, {SIGBUS, Role::Crash},
    {SIGFPE, Role::Crash},    {SIGILL, Role::Crash},  {SIGABRT, Role::Crash},
    {SIGPIPE, Role::Ignore},
};
constexpr std::size_t kHandledCount = std::size(kHandledSignals);

// The dispositions found at start, put back at the end, and handed the
// signal after a crash so that whatever was there before (a sanitizer's
// report, a core dump) still happens.
struct sigaction gPrevious[kHandledCount];

// A stack for the crash handler, so that it still runs when the fault was
// a stack overflow.
alignas(16) char gAlternateStack[64 * 1024];

// Async-signal-safe: write() and tcsetattr() only.
void restoreTerminalNow() noexcept {
  if (gMouse != 0) {
    gMouse = 0;
    writeAll(gOutputFd, kMouseOff);
  }
  if (gKeyboardProtocol != 0) {
    gKeyboardProtocol = 0;
    writeAll(gOutputFd, kPopKeyboardProtocol);
  }
  if (gFullScreen != 0) {
    gFullScreen = 0;
    writeAll(gOutputFd, kLeaveFullScreen);
  }
  if (gRawMode != 0) {
    gRawMode = 0;
    ::tcsetattr(gTerminalFd, TCSANOW, &gOriginal);
  }
}

void wake() noexcept {
  const int fd = gWakeWrite;
  if (fd < 0) return;
  const char byte = 0;
  // A full pipe already holds a wake-up; nothing is lost.
  const ssize_t ignored = ::write(fd, &byte, 1);
  static_cast<void>(ignored);
}

void dieOf(int signal, const struct sigaction& disposition) noexcept {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  // An ignored crash signal would return to the faulting instruction for
  // ever; the default action ends it.
  const bool ignored =
      (disposition.sa_flags & SA_SIGINFO) == 0 && disposition.sa_handler == SIG_IGN;
  ::sigaction(signal, ignored ? &fallback : &disposition, nullptr);
  // Blocked while this handler runs: it is delivered as the handler
  // returns (a fault simply happens again at the same instruction).
  ::raise(signal);
}

extern "C" void onEndSignal(int signal) {
  const int savedErrno = errno;
  if (gEndSignal != 0) {
    // The program did not stop after the first one: it may be stuck
    // outside any key wait. Put the terminal back, end any helper and
    // remove its file, and go now.
    restoreTerminalNow();
    leftovers::cleanUpNow();
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    dieOf(signal, standard);
  } else {
    gEndSignal = signal;
    wake();
  }
  errno = savedErrno;
}

extern "C" void onStopSignal(int /*signal*/) {
  const int savedErrno = errno;
  gStopRequested = 1;
  wake();
  errno = savedErrno;
}

extern "C" void onContinueSignal(int /*signal*/) {
  const int savedErrno = errno;
  gContinued = 1;
  wake();
  errno = savedErrno;
}

extern "C" void onResizeSignal(int /*signal*/) {
  const int savedErrno = errno;
  gResized = 1;
  wake();
  errno = savedErrno;
}

extern "C" void onCrashSignal(int signal) {
  restoreTerminalNow();
  leftovers::cleanUpNow();
  for (std::size_t index = 0; index < kHandledCount; ++index) {
    if (kHandledSignals[index].number == signal) {
      dieOf(signal, gPrevious[index]);
      return;
    }
  }
}

struct sigaction actionFor(Role role) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  switch (role) {
    case Role::End:
      action.sa_handler = onEndSignal;
      break;
    case Role::Stop:
      action.sa_handler = onStopSignal;
      break;
    case Role::Continue:
      action.sa_handler = onContinueSignal;
      break;
    case Role::Resize:
      action.sa_handler = onResizeSignal;
      break;
    case Role::Crash:
      action.sa_handler = onCrashSignal;
      // Nothing else may interrupt the restore.
      sigfillset(&action.sa_mask);
      action.sa_flags = SA_ONSTACK;
      return action;
    case Role::Ignore:
      action.sa_handler = SIG_IGN;
      return action;
  }
  // The recording handlers are harmless to return from, so interrupted
  // reads and writes elsewhere (files, the printer) simply carry on.
  // select() is never restarted, which the key wait relies on.
  action.sa_flags = SA_RESTART;
  return action;
}

}  // namespace

void resetRecorded() {
  gEndSignal = 0;
  gStopRequested = 0;
  gContinued = 0;
  gResized = 0;
}

int endSignal() { return gEndSignal; }

bool takeStopRequest() {
  if (gStopRequested == 0) return false;
  gStopRequested = 0;
  return true;
}

bool takeContinued() {
  if (gContinued == 0) return false;
  gContinued = 0;
  return true;
}

bool takeResized() {
  if (gResized == 0) return false;
  gResized = 0;
  return true;
}

void setWakePipe(int readFd, int writeFd) {
  gWakeRead = readFd;
  gWakeWrite = writeFd;
}

int wakeReadFd() { return gWakeRead; }

int wakeWriteFd() { return gWakeWrite; }

char* alternateStack() { return gAlternateStack; }

std::size_t alternateStackSize() { return sizeof gAlternateStack; }

termios& originalModes() { return gOriginal; }

void setTerminal(int terminalFd, int outputFd) {
  gTerminalFd = terminalFd;
  gOutputFd = outputFd;
}

void markRawMode(bool on) { gRawMode = on ? 1 : 0; }

bool inRawMode() { return gRawMode != 0; }

void markFullScreen(bool on) { gFullScreen = on ? 1 : 0; }

bool inFullScreen() { return gFullScreen != 0; }

void markKeyboardProtocol(bool on) { gKeyboardProtocol = on ? 1 : 0; }

bool inKeyboardProtocol() { return gKeyboardProtocol != 0; }

void markMouse(bool on) { gMouse = on ? 1 : 0; }

bool inMouse() { return gMouse != 0; }

void installHandlers(const std::function<void(std::function<void()>)>& pushUndo) {
  for (std::size_t index = 0; index < kHandledCount; ++index) {
    const struct sigaction action = actionFor(kHandledSignals[index].role);
    if (::sigaction(kHandledSignals[index].number, &action, &gPrevious[index]) != 0) {
      throw Failure(message::kDeviceFault);
    }
    pushUndo([index] { ::sigaction(kHandledSignals[index].number, &gPrevious[index], nullptr); });
  }
}

}  // namespace console::terminal_signals
