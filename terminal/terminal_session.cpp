// SPDX-License-Identifier: MIT
#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <variant>

#include "console/failure.h"
#include "console/input_event.h"
#include "console/row_fit.h"
#include "terminal/terminal_abilities.h"
#include "terminal/terminal_signals.h"
#include "terminal/write_all.h"

namespace console {

namespace {

namespace signals = terminal_signals;

constexpr std::string_view kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr int kCtrlC = 3;
constexpr int kCtrlZ = 26;

bool gSessionActive = false;

void makeNonBlockingAndPrivate(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 ||
      ::fcntl(fd, F_SETFD, FD_CLOEXEC) < 0) {
    throw Failure(message::kDeviceFault);
  }
}

bool fitsSelect(int fd) { return fd >= 0 && fd < FD_SETSIZE; }

// Whether a stop can be resumed: a process of this session outside this
// process group (a shell) is its parent. A program started directly by a
// terminal window, or under setsid, leads its own session; its process
// group is orphaned and the system discards the stop.
bool hasJobControl() {
  const pid_t parent = ::getppid();
  return ::getsid(parent) == ::getsid(0) && ::getpgid(parent) != ::getpgrp();
}

// Breaks a text into lines of at most `width` characters between words; a
// word longer than a line is split.
std::vector<std::string> wrapWords(std::string_view text, int width) {
  const std::size_t limit = width < 1 ? 1 : static_cast<std::size_t>(width);
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    while (line.size() + word.size() > limit) {
      const std::size_t room = limit - line.size();
      line += word.substr(0, room);
      word.remove_prefix(room);
      lines.push_back(std::move(line));
      line.clear();
    }
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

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

TerminalSession::TerminalSession(int inputFd, int outputFd,
                                 std::optional<TerminalSettings> settings)
    : input_(inputFd), output_(outputFd) {
  if (gSessionActive) throw std::logic_error("only one terminal session at a time");
  if (!fitsSelect(input_) || output_ < 0) throw Failure(message::kDeviceFault);
  gSessionActive = true;
  undo_.push([] { gSessionActive = false; });
  if (!settings) settings = settingsOfEnvironment(describeTerminalOfEnvironment(), false);
  trueColour_ = settings->trueColour;
  renderer_.setEraseCharacters(settings->eraseInBackground);
  renderer_.setMonochrome(settings->monochrome);
  // The PC's own shades wherever the terminal can show them.
  renderer_.setIndexedColours(settings->indexedColours);
  renderer_.setCharset(settings->charset);
  if (!settings->charset.utf8()) decoder_.setSingleByteInput(settings->charset.typedUpperHalf());
  decoder_.setEscapeTimeout(settings->escapeDelay);
  mouse_ = settings->mouse;
  signals::resetRecorded();

  int wakePipe[2];
  if (::pipe(wakePipe) != 0) throw Failure(message::kDeviceFault);
  signals::setWakePipe(wakePipe[0], wakePipe[1]);
  undo_.push([] {
    ::close(signals::wakeReadFd());
    ::close(signals::wakeWriteFd());
    signals::setWakePipe(-1, -1);
  });
  makeNonBlockingAndPrivate(signals::wakeReadFd());
  makeNonBlockingAndPrivate(signals::wakeWriteFd());
  if (!fitsSelect(signals::wakeReadFd())) throw Failure(message::kDeviceFault);

  stack_t currentStack{};
  if (::sigaltstack(nullptr, &currentStack) == 0 && (currentStack.ss_flags & SS_DISABLE) != 0) {
    stack_t ours{};
    ours.ss_sp = signals::alternateStack();
    ours.ss_size = signals::alternateStackSize();
    if (::sigaltstack(&ours, nullptr) == 0) {
      undo_.push([] {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
      });
    }
  }

  // What the crash handler restores must be in place before it can run.
  hasTermios_ = ::tcgetattr(input_, &signals::originalModes()) == 0;
  signals::setTerminal(input_, output_);
  signals::installHandlers([this](std::function<void()> undo) { undo_.push(std::move(undo)); });

  // Each undo is pushed before its step: the undo checks what was done,
  // so a step that fails half way is still undone.
  undo_.push([this] { leaveRawMode(); });
  enterRawMode();
  undo_.push([this] { leaveFullScreen(); });
  enterFullScreen();
  send(signals::kAskKeyboardProtocol);
  measure();
}

TerminalSession::~TerminalSession() { undo_.runAll(); }

std::vector<std::string> TerminalSession::tooSmallNotice(int columns, int rows, int rowsNeeded,
                                                         std::string_view workAtRisk) {
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  const std::string needs = "at least " + std::to_string(kColumns) + "x" +
                            std::to_string(rowsNeeded) + " for this screen";
  std::string loses;
  if (!workAtRisk.empty()) {
    loses = " Quitting loses ";
    loses += workAtRisk;
    loses += ".";
  }
  // The full wording where it fits, shorter ones in a very small window.
  const std::string wordings[] = {
      "This window is " + size + "; it needs to be " + needs +
          ". Enlarge the window to go on, or press Ctrl-C to quit." + loses,
      "Window " + size + ": enlarge it to " + needs + ", or press Ctrl-C to quit." + loses,
      "Window " + size + ": needs " + std::to_string(kColumns) + "x" + std::to_string(rowsNeeded) +
          "; Ctrl-C to quit." + loses,
  };
  std::vector<std::string> lines;
  for (const std::string& wording : wordings) {
    lines = wrapWords(wording, columns);
    if (static_cast<int>(lines.size()) <= rows) break;
  }
  return lines;
}

void TerminalSession::enterRawMode() {
  if (!hasTermios_) return;  // not a terminal: bytes come as they are
  termios raw = signals::originalModes();
  // No break-to-interrupt, no CR to LF (Enter must stay 13), no parity
  // stripping, no Ctrl-S/Ctrl-Q flow control.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  // No echo, no line buffering, no Ctrl-V quoting.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // Ctrl-C and Ctrl-\ are keys like any other (codes 3 and 28), so that no
  // single keystroke can throw away what the user typed. Ctrl-Z keeps its
  // job-control meaning: suspending loses nothing.
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  // Without job control Ctrl-Z could not suspend: it stays a key.
  if (!hasJobControl()) raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  int result;
  do {
    result = ::tcsetattr(input_, TCSANOW, &raw);
  } while (result != 0 && errno == EINTR);
  if (result != 0) throw Failure(message::kDeviceFault);
  signals::markRawMode(true);
}

void TerminalSession::leaveRawMode() noexcept {
  if (!signals::inRawMode()) return;
  while (::tcsetattr(input_, TCSANOW, &signals::originalModes()) != 0 && errno == EINTR) {
  }
  signals::markRawMode(false);
}

void TerminalSession::enterFullScreen() {
  // Flagged first: a crash half way through still gets the screen back.
  signals::markFullScreen(true);
  send(signals::kEnterFullScreen);
  if (keyboardProtocol_) startKeyboardProtocol();
  if (mouse_) {
    signals::markMouse(true);
    send(signals::kMouseOn);
  }
}

void TerminalSession::startKeyboardProtocol() {
  signals::markKeyboardProtocol(true);
  send(signals::kPushKeyboardProtocol);
}

void TerminalSession::leaveFullScreen() noexcept {
  // Must not throw: it runs while the session is being torn down.
  if (signals::inMouse()) {
    signals::markMouse(false);
    writeAll(output_, signals::kMouseOff);  // on the way out, whatever comes of it
  }
  if (signals::inKeyboardProtocol()) {
    signals::markKeyboardProtocol(false);
    writeAll(output_, signals::kPopKeyboardProtocol);  // on the way out, whatever comes of it
  }
  if (!signals::inFullScreen()) return;
  signals::markFullScreen(false);
  writeAll(output_, signals::kLeaveFullScreen);  // on the way out, whatever comes of it
}

void TerminalSession::present(const Frame& frame) {
  // Drawn at the next key wait that finds no key already typed: a burst of
  // keys (type-ahead, a paste, a held key on a slow link) costs one frame,
  // not one per key.
  shown_ = frame;
  framePending_ = true;
}

void TerminalSession::draw() {
  if (!framePending_) return;
  framePending_ = false;
  if (!shown_) return;
  // A shorter window leaves out rows that show nothing, as many as it lacks;
  // a frame without enough of them, or a narrow window, shows the notice.
  std::optional<RowsLeftOut> leftOut;
  if (columns_ >= kColumns) leftOut = rowsToLeaveOut(*shown_, rows_, leftOut_);
  if (!leftOut) {
    showTooSmallNotice();
    return;
  }
  if (noticeShown_) {
    noticeShown_ = false;
    notice_.clear();
    renderer_.invalidate();
  }
  leftOut_ = std::move(*leftOut);
  renderer_.setRows(kRows - static_cast<int>(leftOut_.size()));
  renderer_.setWindowLarger(columns_ > kColumns || rows_ > kRows);
  send(renderer_.render(withRowsLeftOut(*shown_, leftOut_), trueColour_));
}

void TerminalSession::beep() { send("\a"); }

std::optional<InputEvent> TerminalSession::readInput(bool wait) {
  using Clock = KeyDecoder::Clock;
  for (;;) {
    handleSignals();
    const Clock::time_point now = Clock::now();
    const std::optional<Clock::time_point> deadline = decoder_.deadline();
    if (deadline && *deadline <= now && *deadline > watchedUntil_) readLateInput();
    if (decoder_.takeKeyboardProtocolReply() && !keyboardProtocol_) {
      // The terminal speaks the kitty keyboard protocol: from now on ESC
      // comes unambiguously, with no wait.
      keyboardProtocol_ = true;
      startKeyboardProtocol();
    }
    for (;;) {
      std::optional<InputEvent> input;
      if (!typedWhileBusy_.empty()) {
        input = typedWhileBusy_.front();
        typedWhileBusy_.pop_front();
      } else {
        input = decoder_.next(now);
      }
      if (!input) break;
      if (MouseEvent* mouse = std::get_if<MouseEvent>(&*input)) {
        // While the notice shows, a click lands on the notice, not on the
        // screen, and is dropped.
        if (noticeShown_) continue;
        // A click lands on the frame row the window row shows.
        if (!leftOut_.empty()) mouse->row = frameRowOf(mouse->row, leftOut_);
        return input;
      }
      const KeyCode& key = std::get<KeyCode>(*input);
      // Under the protocol Ctrl-Z comes as a key, not as the signal the
      // terminal's line discipline would raise: suspend all the same.
      if (keyboardProtocol_ && key == ordinaryKey(kCtrlZ)) {
        suspend();
        continue;
      }
      // While the notice shows, Ctrl-C leaves, as the notice says. Other
      // keys go to the program as ever, so nothing typed is lost.
      if (noticeShown_ && key == ordinaryKey(kCtrlC)) {
        endingSignal_ = SIGINT;
        throw InputClosed();
      }
      return input;
    }
    // Keys already typed are taken before anything is drawn.
    if (inputWaiting()) {
      readBytes(true);
      continue;
    }
    draw();
    if (!wait) return std::nullopt;
    // A lone ESC is only told from the start of a sequence by waiting a
    // little for the rest: no longer than the decoder says.
    std::optional<Clock::duration> timeout;
    if (std::optional<Clock::time_point> held = decoder_.deadline()) timeout = *held - now;
    waitForInput(timeout);
  }
}

std::vector<int> TerminalSession::interruptionDescriptors() const {
  return {input_, signals::wakeReadFd()};
}

std::optional<std::chrono::milliseconds> TerminalSession::escapeSettlesWithin() const {
  const std::optional<KeyDecoder::Clock::time_point> held = decoder_.deadline();
  if (!held) return std::nullopt;
  return std::chrono::ceil<std::chrono::milliseconds>(*held - KeyDecoder::Clock::now());
}

bool TerminalSession::escapeTyped() {
  char drain[64];
  while (::read(signals::wakeReadFd(), drain, sizeof drain) > 0) {
  }
  handleSignals();
  if (inputWaiting()) readBytes(false);
  bool escape = false;
  while (std::optional<InputEvent> input = decoder_.next(KeyDecoder::Clock::now())) {
    if (*input == InputEvent(ordinaryKey(ascii::kEscape))) {
      escape = true;
    } else {
      typedWhileBusy_.push_back(std::move(*input));
    }
  }
  return escape;
}

void TerminalSession::inputGone() {
  // A terminal that closes has hung up, whether its end of input or the
  // signal came first; other input (a pipe, in tests) simply ended.
  if (signals::endSignal() != 0) {
    endingSignal_ = signals::endSignal();
  } else if (hasTermios_) {
    endingSignal_ = SIGHUP;
  }
  throw InputClosed();
}

void TerminalSession::handleSignals() {
  if (signals::endSignal() != 0) {
    endingSignal_ = signals::endSignal();
    throw InputClosed();
  }
  // Each flag is cleared before it is acted on, so a signal that comes
  // meanwhile is acted on again rather than lost.
  if (signals::takeStopRequest()) suspend();
  if (signals::takeContinued()) resume();
  if (signals::takeResized()) measure();
}

void TerminalSession::suspend() {
  // Checked at each stop: the shell may have gone since the start.
  if (!hasJobControl()) return;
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
  signals::takeContinued();  // this resume is that SIGCONT's answer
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
  columns_ = columns;
  rows_ = rows;
  noticeShown_ = false;
  notice_.clear();
  renderer_.invalidate();
  if (shown_) {
    framePending_ = true;  // drawn, or the notice, at the next key wait
  } else if (columns < kColumns || rows < kRows - 1) {
    showTooSmallNotice();
  } else {
    send(kClear);
  }
}

void TerminalSession::setWorkAtRisk(std::string_view what) {
  if (what == workAtRisk_) return;
  workAtRisk_ = what;
  if (noticeShown_) showTooSmallNotice();
}

void TerminalSession::showTooSmallNotice() {
  const int needed = shown_ ? rowsNeeded(*shown_) : kRows;
  std::vector<std::string> lines = tooSmallNotice(columns_, rows_, needed, workAtRisk_);
  // Keys typed at the notice redraw it only when what it says changes.
  if (noticeShown_ && lines == notice_) return;
  // Each line placed on a row of its own: autowrap is off.
  std::string notice(kClear);
  notice += "\x1b[?25l";
  int row = 1;
  for (const std::string& line : lines) {
    if (row > rows_) break;
    notice += "\x1b[" + std::to_string(row++) + ";1H";
    notice += line;
  }
  send(notice);
  notice_ = std::move(lines);
  noticeShown_ = true;
  renderer_.invalidate();
}

bool TerminalSession::inputWaiting() const {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(input_, &readable);
  timeval now{};
  return ::select(input_ + 1, &readable, nullptr, nullptr, &now) > 0;
}

void TerminalSession::waitForInput(std::optional<KeyDecoder::Clock::duration> timeout) {
  const int wakeRead = signals::wakeReadFd();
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
    inputGone();  // the descriptor itself is bad: no key will come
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
  if (FD_ISSET(input_, &readable)) readBytes(timeout.has_value());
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
      std::chrono::duration_cast<std::chrono::microseconds>(decoder_.escapeTimeout()).count());
  if (::select(input_ + 1, &readable, nullptr, nullptr, &grace) > 0) {
    readBytes(true);
  } else {
    watchedUntil_ = KeyDecoder::Clock::now();
  }
}

void TerminalSession::readBytes(bool late) {
  char buffer[256];
  const ssize_t count = ::read(input_, buffer, sizeof buffer);
  if (count > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(count)),
                  KeyDecoder::Clock::now(), late);
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  // End of file, or EIO after a hang-up: the keyboard is gone for good.
  inputGone();
}

void TerminalSession::send(std::string_view bytes) {
  // The terminal is gone (EIO after a hang-up, EPIPE, ...).
  if (!writeAll(output_, bytes).complete) inputGone();
}

}  // namespace console
