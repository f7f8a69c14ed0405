#include "console/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "console/failure.h"

namespace console {

namespace {

// Alternate screen, autowrap off (so the bottom-right cell can be written
// without scrolling), cursor hidden.
constexpr std::string_view kEnterFullScreen = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// The reverse, with the colours reset first so the main screen gets none
// of ours.
constexpr std::string_view kLeaveFullScreen = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
constexpr std::string_view kClear = "\x1b[0m\x1b[H\x1b[2J";

// What signal handlers share with the session. A handler may only touch
// sig_atomic_t flags, fixed data set up before it was installed, and
// async-signal-safe calls; everything else happens in readKey().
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
volatile std::sig_atomic_t gTerminalFd = -1;
volatile std::sig_atomic_t gOutputFd = -1;
termios gOriginal{};

bool gSessionActive = false;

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

void writeQuietly(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void restoreTerminalNow() noexcept {
  if (gFullScreen != 0) {
    gFullScreen = 0;
    writeQuietly(gOutputFd, kLeaveFullScreen);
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
  const bool ignored = (disposition.sa_flags & SA_SIGINFO) == 0 && disposition.sa_handler == SIG_IGN;
  ::sigaction(signal, ignored ? &fallback : &disposition, nullptr);
  // Blocked while this handler runs: it is delivered as the handler
  // returns (a fault simply happens again at the same instruction).
  ::raise(signal);
}

extern "C" void onEndSignal(int signal) {
  const int savedErrno = errno;
  if (gEndSignal != 0) {
    // The program did not stop after the first one: it may be stuck
    // outside any key wait. Put the terminal back and go now.
    restoreTerminalNow();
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

extern "C" void onStopSignal(int) {
  const int savedErrno = errno;
  gStopRequested = 1;
  wake();
  errno = savedErrno;
}

extern "C" void onContinueSignal(int) {
  const int savedErrno = errno;
  gContinued = 1;
  wake();
  errno = savedErrno;
}

extern "C" void onResizeSignal(int) {
  const int savedErrno = errno;
  gResized = 1;
  wake();
  errno = savedErrno;
}

extern "C" void onCrashSignal(int signal) {
  restoreTerminalNow();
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

void makeNonBlockingAndPrivate(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 ||
      ::fcntl(fd, F_SETFD, FD_CLOEXEC) < 0) {
    throw Failure(message::kDeviceFault);
  }
}

bool fitsSelect(int fd) { return fd >= 0 && fd < FD_SETSIZE; }

}  // namespace

void TerminalSession::UndoStack::runAll() noexcept {
  while (!steps_.empty()) {
    std::function<void()> step = std::move(steps_.back());
    steps_.pop_back();
    try {
      step();
    } catch (...) {
      // Undoing goes on regardless: the remaining steps matter more.
    }
  }
}

TerminalSession::TerminalSession(int inputFd, int outputFd)
    : input_(inputFd),
      output_(outputFd),
      trueColour_(announcesTrueColour(std::getenv("COLORTERM"))) {
  if (gSessionActive) throw std::logic_error("only one terminal session at a time");
  if (!fitsSelect(input_) || output_ < 0) throw Failure(message::kDeviceFault);
  gSessionActive = true;
  undo_.push([] { gSessionActive = false; });
  renderer_.setEraseCharacters(
      erasesInBackgroundColour(std::getenv("TERM"), std::getenv("TMUX")));
  gEndSignal = 0;
  gStopRequested = 0;
  gContinued = 0;
  gResized = 0;

  int wakePipe[2];
  if (::pipe(wakePipe) != 0) throw Failure(message::kDeviceFault);
  gWakeRead = wakePipe[0];
  gWakeWrite = wakePipe[1];
  undo_.push([] {
    ::close(gWakeRead);
    ::close(gWakeWrite);
    gWakeRead = -1;
    gWakeWrite = -1;
  });
  makeNonBlockingAndPrivate(gWakeRead);
  makeNonBlockingAndPrivate(gWakeWrite);
  if (!fitsSelect(gWakeRead)) throw Failure(message::kDeviceFault);

  stack_t currentStack{};
  if (::sigaltstack(nullptr, &currentStack) == 0 && (currentStack.ss_flags & SS_DISABLE) != 0) {
    stack_t ours{};
    ours.ss_sp = gAlternateStack;
    ours.ss_size = sizeof gAlternateStack;
    if (::sigaltstack(&ours, nullptr) == 0) {
      undo_.push([] {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
      });
    }
  }

  // What the crash handler restores must be in place before it can run.
  hasTermios_ = ::tcgetattr(input_, &gOriginal) == 0;
  gTerminalFd = input_;
  gOutputFd = output_;
  for (std::size_t index = 0; index < kHandledCount; ++index) {
    const struct sigaction action = actionFor(kHandledSignals[index].role);
    if (::sigaction(kHandledSignals[index].number, &action, &gPrevious[index]) != 0) {
      throw Failure(message::kDeviceFault);
    }
    undo_.push([index] { ::sigaction(kHandledSignals[index].number, &gPrevious[index], nullptr); });
  }

  // Each undo is pushed before its step: the undo checks what was done,
  // so a step that fails half way is still undone.
  undo_.push([this] { leaveRawMode(); });
  enterRawMode();
  undo_.push([this] { leaveFullScreen(); });
  enterFullScreen();
  measure();
}

TerminalSession::~TerminalSession() { undo_.runAll(); }

bool TerminalSession::erasesInBackgroundColour(const char* term, const char* tmux) {
  if (term == nullptr) return false;
  const std::string_view name = term;
  constexpr std::string_view kErasing[] = {"xterm", "vte",  "gnome", "konsole", "tmux",  "rxvt",
                                           "linux", "alacritty", "kitty", "foot", "wezterm"};
  for (std::string_view family : kErasing) {
    if (name.substr(0, family.size()) == family) return true;
  }
  return name.substr(0, 6) == "screen" && tmux != nullptr && *tmux != '\0';
}

bool TerminalSession::announcesTrueColour(const char* colorterm) {
  if (colorterm == nullptr) return false;
  return std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0;
}

std::string TerminalSession::tooSmallNotice(int columns, int rows) {
  return "Please make the terminal at least 80 columns by 25 rows (now " +
         std::to_string(columns) + "x" + std::to_string(rows) + ")";
}

void TerminalSession::enterRawMode() {
  if (!hasTermios_) return;  // not a terminal: bytes come as they are
  termios raw = gOriginal;
  // No break-to-interrupt, no CR to LF (Enter must stay 13), no parity
  // stripping, no Ctrl-S/Ctrl-Q flow control.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  // No echo, no line buffering, no Ctrl-V quoting. ISIG stays, so Ctrl-C,
  // Ctrl-\ and Ctrl-Z still reach us as signals.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  int result;
  do {
    result = ::tcsetattr(input_, TCSANOW, &raw);
  } while (result != 0 && errno == EINTR);
  if (result != 0) throw Failure(message::kDeviceFault);
  gRawMode = 1;
}

void TerminalSession::leaveRawMode() noexcept {
  if (gRawMode == 0) return;
  while (::tcsetattr(input_, TCSANOW, &gOriginal) != 0 && errno == EINTR) {
  }
  gRawMode = 0;
}

void TerminalSession::enterFullScreen() {
  // Flagged first: a crash half way through still gets the screen back.
  gFullScreen = 1;
  writeAll(kEnterFullScreen);
}

void TerminalSession::leaveFullScreen() noexcept {
  if (gFullScreen == 0) return;
  gFullScreen = 0;
  writeQuietly(output_, kLeaveFullScreen);
}

void TerminalSession::present(const Frame& frame) {
  shown_ = frame;
  if (tooSmall_) return;  // shown once the terminal is large enough
  const std::string bytes = renderer_.render(frame, trueColour_);
  if (!bytes.empty()) writeAll(bytes);
}

void TerminalSession::beep() { writeAll("\a"); }

KeyCode TerminalSession::readKey(bool wait) {
  using Clock = KeyDecoder::Clock;
  bool polled = false;
  for (;;) {
    handleSignals();
    const Clock::time_point now = Clock::now();
    if (!tooSmall_) {
      const std::optional<Clock::time_point> deadline = decoder_.deadline();
      if (deadline && *deadline <= now && *deadline > watchedUntil_) readLateInput();
      if (std::optional<KeyCode> key = decoder_.next(now)) return *key;
    }
    if (!wait) {
      if (polled) return {};
      polled = true;
      waitForInput(Clock::duration::zero());
      continue;
    }
    // A lone ESC is only told from the start of a sequence by waiting a
    // little for the rest: no longer than the decoder says.
    std::optional<Clock::duration> timeout;
    if (!tooSmall_) {
      if (std::optional<Clock::time_point> deadline = decoder_.deadline()) {
        timeout = *deadline - now;
      }
    }
    waitForInput(timeout);
  }
}

void TerminalSession::handleSignals() {
  if (gEndSignal != 0) {
    endingSignal_ = gEndSignal;
    throw InputClosed();
  }
  // Each flag is cleared before it is acted on, so a signal that comes
  // meanwhile is acted on again rather than lost.
  if (gStopRequested != 0) {
    gStopRequested = 0;
    suspend();
  }
  if (gContinued != 0) {
    gContinued = 0;
    resume();
  }
  if (gResized != 0) {
    gResized = 0;
    measure();
  }
}

void TerminalSession::suspend() {
  leaveFullScreen();
  leaveRawMode();
  // Stop by the default action of SIGTSTP itself rather than SIGSTOP: the
  // shell reports it as usual, and the system declines to stop a process
  // that no shell could ever continue (an orphaned process group).
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &standard, &ours);
  ::raise(SIGTSTP);
  // Here again after SIGCONT.
  ::sigaction(SIGTSTP, &ours, nullptr);
  gContinued = 0;
  resume();
}

void TerminalSession::resume() {
  // Whoever had the terminal meanwhile may have changed its modes or its
  // size, and the screen shows their output.
  enterRawMode();
  enterFullScreen();
  measure();
}

void TerminalSession::measure() {
  int columns = kColumns;
  int rows = kRows;
  winsize size{};
  // The output decides what fits; a redirected output leaves the input to
  // ask. A terminal that cannot say is taken to be large enough.
  if ((::ioctl(output_, TIOCGWINSZ, &size) == 0 || ::ioctl(input_, TIOCGWINSZ, &size) == 0) &&
      size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  }
  if (columns < kColumns || rows < kRows) {
    tooSmall_ = true;
    renderer_.invalidate();
    // Autowrap is off, so on a very narrow terminal the notice is cut
    // short rather than scrolling.
    std::string notice(kClear);
    notice += "\x1b[?25l";
    notice += tooSmallNotice(columns, rows);
    writeAll(notice);
    return;
  }
  tooSmall_ = false;
  redraw();
}

void TerminalSession::redraw() {
  renderer_.invalidate();
  if (shown_) {
    writeAll(renderer_.render(*shown_, trueColour_));
  } else {
    writeAll(kClear);
  }
}

void TerminalSession::waitForInput(std::optional<KeyDecoder::Clock::duration> timeout) {
  const int wakeRead = gWakeRead;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(input_, &readable);
  FD_SET(wakeRead, &readable);
  timeval limit{};
  timeval* limitPointer = nullptr;
  if (timeout) {
    // Rounded up: waking a hair before the deadline would only mean going
    // round again.
    long long micros = std::chrono::ceil<std::chrono::microseconds>(*timeout).count();
    if (micros < 0) micros = 0;
    limit.tv_sec = static_cast<time_t>(micros / 1000000);
    limit.tv_usec = static_cast<suseconds_t>(micros % 1000000);
    limitPointer = &limit;
  }
  const int highest = input_ > wakeRead ? input_ : wakeRead;
  const int ready = ::select(highest + 1, &readable, nullptr, nullptr, limitPointer);
  if (ready < 0) {
    if (errno == EINTR || errno == EAGAIN) return;  // a signal: the caller looks
    throw InputClosed();  // the descriptor itself is bad: no key will come
  }
  if (ready == 0) {
    watchedUntil_ = KeyDecoder::Clock::now();
    return;
  }
  if (FD_ISSET(wakeRead, &readable)) {
    char drain[64];
    while (::read(wakeRead, drain, sizeof drain) > 0) {
    }
  }
  // Input that woke the wait came before its timeout ran out, however late
  // this process got to run.
  if (FD_ISSET(input_, &readable)) readInput(timeout.has_value());
}

// The deadline for the rest of an escape sequence passed while the program
// was busy (drawing to a slow terminal, printing) rather than watching the
// input. The sequence gets the time it would have had: one more timeout from
// now. What comes in that time (or was already waiting, as when a cursor key
// is held down and sends its sequences back to back) counts as having come
// in time, so a split sequence is not taken for ESC.
void TerminalSession::readLateInput() {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(input_, &readable);
  timeval grace{};
  grace.tv_usec = static_cast<suseconds_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(KeyDecoder::kEscapeTimeout).count());
  if (::select(input_ + 1, &readable, nullptr, nullptr, &grace) > 0) {
    readInput(true);
  } else {
    watchedUntil_ = KeyDecoder::Clock::now();
  }
}

void TerminalSession::readInput(bool late) {
  char buffer[256];
  const ssize_t count = ::read(input_, buffer, sizeof buffer);
  if (count > 0) {
    // While the notice shows, keys have nothing to act on: dropped.
    if (!tooSmall_) {
      decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(count)),
                    KeyDecoder::Clock::now(), late);
    }
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  // End of file, or EIO after a hang-up: the keyboard is gone for good.
  throw InputClosed();
}

void TerminalSession::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(output_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && fitsSelect(output_)) {
      // Someone made the terminal non-blocking: wait until it takes more.
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(output_, &writable);
      ::select(output_ + 1, nullptr, &writable, nullptr, nullptr);
      continue;
    }
    // The terminal is gone (EIO after a hang-up, EPIPE, ...).
    throw InputClosed();
  }
}

}  // namespace console
