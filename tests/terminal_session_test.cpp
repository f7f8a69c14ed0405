// SPDX-License-Identifier: MIT
#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "console/failure.h"
#include "console/input_event.h"
#include "console/key_code.h"
#include "console/renderer.h"
#include "console/row_fit.h"

namespace console {
namespace {

// The next key, as the console takes it: "" where none is waiting. A mouse
// event where a key is expected fails the test, and is no key either.
KeyCode readKey(TerminalSession& session, bool wait) {
  const std::optional<InputEvent> input = session.readInput(wait);
  if (!input) return {};
  if (const KeyCode* key = std::get_if<KeyCode>(&*input)) return *key;
  ADD_FAILURE() << "a mouse event where a key was expected";
  return "(a mouse event)";
}

constexpr const char* kEnterFullScreen = "\x1b[?1049h\x1b[?7l\x1b[?25l";
constexpr const char* kLeaveFullScreen = "\x1b[0m\x1b[H\x1b[2J\x1b(B\x1b[?25h\x1b[?7h\x1b[?1049l";

// A pseudo-terminal: the session gets the slave as its keyboard, the test
// types into the master. It is not the test's controlling terminal, so
// nothing typed here raises signals in the test.
class Pty {
 public:
  explicit Pty(unsigned short columns = 80, unsigned short rows = 25) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("no pseudo-terminal slave");
    resize(columns, rows);
  }
  ~Pty() {
    closeMaster();
    ::close(slave_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int slave() const { return slave_; }
  void type(const std::string& bytes) const {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void resize(unsigned short columns, unsigned short rows) const {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    ::ioctl(master_, TIOCSWINSZ, &size);
  }
  // Blocks until what was typed has reached the slave side.
  void awaitInput() const {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(slave_, &readable);
    ::select(slave_ + 1, &readable, nullptr, nullptr, nullptr);
  }
  void closeMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  termios modes() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// The session's output goes to a packet socket, so that each write() the
// session makes arrives as one message: "one write per frame" can be seen.
class OutputSocket {
 public:
  OutputSocket() {
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds_) != 0) {
      throw std::runtime_error("no socket pair");
    }
  }
  ~OutputSocket() {
    ::close(fds_[0]);
    closeReader();
  }
  OutputSocket(const OutputSocket&) = delete;
  OutputSocket& operator=(const OutputSocket&) = delete;

  int fd() const { return fds_[0]; }
  // The writes made since the last call, one string each.
  std::vector<std::string> writes() {
    std::vector<std::string> out;
    std::string buffer(1 << 20, '\0');
    for (;;) {
      const ssize_t size = ::recv(fds_[1], buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (size < 0) break;
      out.emplace_back(buffer.data(), static_cast<std::size_t>(size));
    }
    return out;
  }
  std::string all() {
    std::string joined;
    for (const std::string& write : writes()) joined += write;
    return joined;
  }
  void closeReader() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool isRaw(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO)) == 0 && (modes.c_iflag & (IXON | ICRNL)) == 0;
}

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// What the byte-for-byte tests take the terminal to be, whatever TERM says:
// eight colours, no 24-bit colour, erasing as TERM's name says.
const TerminalSettings kEightColours = settingsOfEnvironment(TerminalAbilities{}, false);

// The bytes a session on this TERM sends for `frame` in a window of `rows`
// rows, drawn afresh.
std::string drawnAfresh(const Frame& frame, int rows) {
  Renderer renderer;
  renderer.setEraseCharacters(erasesInBackgroundColour(std::getenv("TERM"), std::getenv("TMUX")));
  renderer.setRows(rows);
  return renderer.render(frame, false);
}

Frame sampleFrame() {
  Frame frame;
  for (std::size_t i = 0; i < frame.cells.size(); ++i) {
    frame.cells[i] = Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i % 16),
                          static_cast<std::uint8_t>(i / 16 % 8)};
  }
  return frame;
}

TEST(TerminalSession, SetsRawModeAndTheDestructorRestoresIt) {
  Pty pty;
  OutputSocket screen;
  const termios before = pty.modes();
  ASSERT_FALSE(isRaw(before));
  {
    TerminalSession session(pty.slave(), screen.fd());
    const termios during = pty.modes();
    EXPECT_TRUE(isRaw(during)) << "no echo, no line mode, no flow control, CR kept";
    EXPECT_EQ(during.c_cc[VMIN], 1);
    const std::vector<std::string> writes = screen.writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front(), kEnterFullScreen);
  }
  EXPECT_TRUE(sameModes(pty.modes(), before));
  const std::vector<std::string> writes = screen.writes();
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back(), kLeaveFullScreen);
}

TEST(TerminalSession, OnlyOneAtATime) {
  Pty pty;
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd());
  EXPECT_THROW(TerminalSession(pty.slave(), screen.fd()), std::logic_error);
}

TEST(TerminalSession, EndingSignalsEndTheWaitAndTheTerminalIsRestored) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    Pty pty;
    OutputSocket screen;
    const termios before = pty.modes();
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    {
      TerminalSession session(pty.slave(), screen.fd());
      ::raise(signal);
      EXPECT_THROW(readKey(session, true), InputClosed);
      EXPECT_EQ(session.endingSignal(), signal);
      // It stays ended: no key is read after it.
      pty.type("a");
      EXPECT_THROW(readKey(session, false), InputClosed);
    }
    EXPECT_TRUE(sameModes(pty.modes(), before));
    EXPECT_TRUE(contains(screen.all(), kLeaveFullScreen));
    struct sigaction after {};
    ::sigaction(signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, previous.sa_handler) << "the old disposition is back";
  }
}

TEST(TerminalSession, SignalArrivingDuringTheWaitWakesIt) {
  Pty pty;
  OutputSocket screen;
  const termios before = pty.modes();
  {
    TerminalSession session(pty.slave(), screen.fd());
    // Whether the signal lands before or during select(), the wait ends.
    std::thread sender([] { ::kill(::getpid(), SIGTERM); });
    EXPECT_THROW(readKey(session, true), InputClosed);
    sender.join();
    EXPECT_EQ(session.endingSignal(), SIGTERM);
  }
  EXPECT_TRUE(sameModes(pty.modes(), before));
}

struct TypedKey {
  const char* name;
  std::string bytes;
  KeyCode key;
};

TEST(TerminalSession, DecodesKeysTypedAtTheTerminal) {
  const std::vector<TypedKey> cases = {
      {"letter", "a", "a"},
      {"Enter stays CR", "\r", ordinaryKey(ascii::kEnter)},
      {"Up", "\x1b[A", extendedKey(scan::kUp)},
      {"Up in application mode", "\x1bOA", extendedKey(scan::kUp)},
      {"F1", "\x1bOP", extendedKey(scan::kF1)},
      {"PgDn", "\x1b[6~", extendedKey(scan::kPgDn)},
      {"lone ESC, told apart by the timeout", "\x1b", ordinaryKey(ascii::kEscape)},
      {"Ctrl-S is a key, not flow control", "\x13", ordinaryKey(0x13)},
  };
  Pty pty;
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd());
  for (const TypedKey& c : cases) {
    SCOPED_TRACE(c.name);
    pty.type(c.bytes);
    EXPECT_EQ(readKey(session, true), c.key);
  }
  // Several keys in one read come out one by one.
  pty.type("xy\x1b[B");
  EXPECT_EQ(readKey(session, true), "x");
  EXPECT_EQ(readKey(session, true), "y");
  EXPECT_EQ(readKey(session, true), extendedKey(scan::kDown));
}

TEST(TerminalSession, PollWithNothingTypedReturnsEmpty) {
  Pty pty;
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd());
  EXPECT_EQ(readKey(session, false), "");
  pty.type("k");
  pty.awaitInput();
  EXPECT_EQ(readKey(session, false), "k");
  EXPECT_EQ(readKey(session, false), "");
}

TEST(TerminalSession, HangUpEndsTheWait) {
  Pty pty;
  OutputSocket screen;
  {
    TerminalSession session(pty.slave(), screen.fd());
    pty.closeMaster();
    EXPECT_THROW(readKey(session, true), InputClosed);
    // Said as a hang-up even when the end of input is seen before SIGHUP.
    EXPECT_EQ(session.endingSignal(), SIGHUP);
  }
  // The terminal has no modes left to restore, but the screen is still
  // handed back on the output.
  EXPECT_TRUE(contains(screen.all(), kLeaveFullScreen));
}

TEST(TerminalSession, EndOfFileOnAPipeEndsTheWait) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  OutputSocket screen;
  {
    TerminalSession session(pipeFds[0], screen.fd());
    ASSERT_EQ(::write(pipeFds[1], "q", 1), 1);
    ::close(pipeFds[1]);
    EXPECT_EQ(readKey(session, true), "q");
    EXPECT_THROW(readKey(session, true), InputClosed);
    EXPECT_EQ(session.endingSignal(), 0);
  }
  ::close(pipeFds[0]);
}

// No raw control bytes: every byte below 0x20 is the ESC of a CSI sequence.
void expectOnlyEscapeSequences(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x20 && byte != 0x7F) continue;
    ASSERT_EQ(byte, 0x1B) << "raw control byte at " << i;
    ASSERT_LT(i + 1, bytes.size());
    ASSERT_EQ(bytes[i + 1], '[') << "at " << i;
  }
}

TEST(TerminalSession, PresentsAFrameInOneWrite) {
  Pty pty;
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd(), kEightColours);
  session.setTrueColour(false);
  screen.writes();
  const Frame frame = sampleFrame();  // all 256 codes, control codes included
  session.present(frame);
  EXPECT_TRUE(screen.writes().empty()) << "drawn at the key wait";
  EXPECT_EQ(readKey(session, false), "");
  const std::vector<std::string> writes = screen.writes();
  ASSERT_EQ(writes.size(), 1u);
  expectOnlyEscapeSequences(writes[0]);
  EXPECT_EQ(writes[0], drawnAfresh(frame, 25)) << "the whole frame, drawn afresh";
  // The same frame again: nothing to send, nothing written.
  session.present(frame);
  EXPECT_EQ(readKey(session, false), "");
  EXPECT_TRUE(screen.writes().empty());
}

TEST(TerminalSession, KeysTypedAheadAreTakenBeforeDrawingAndTheLastFrameIsDrawnOnce) {
  Pty pty;
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd());
  session.setTrueColour(false);
  EXPECT_EQ(readKey(session, false), "");
  screen.writes();
  pty.type("abc");
  pty.awaitInput();
  Frame frame;
  for (const char* expected : {"a", "b", "c"}) {
    frame.at(1, 1).code = static_cast<std::uint8_t>(expected[0]);
    session.present(frame);
    EXPECT_EQ(readKey(session, true), expected);
  }
  EXPECT_TRUE(screen.writes().empty()) << "nothing drawn while keys were waiting";
  frame.at(1, 1).code = 'd';
  session.present(frame);
  EXPECT_EQ(readKey(session, false), "");
  const std::vector<std::string> writes = screen.writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_TRUE(contains(writes[0], "d"));
  EXPECT_FALSE(contains(writes[0], "c"));
}

// A frame with text on every row but the `blank` ones.
Frame textOnEveryRowBut(std::initializer_list<int> blank) {
  Frame frame;
  for (int row = 1; row <= kRows; ++row) {
    if (std::find(blank.begin(), blank.end(), row) != blank.end()) continue;
    const std::string label = "row " + std::to_string(row);
    for (std::size_t i = 0; i < label.size(); ++i) {
      frame.at(row, static_cast<int>(i) + 1).code = static_cast<std::uint8_t>(label[i]);
    }
  }
  return frame;
}

TEST(TerminalSession, AShortWindowLeavesOutBlankRowsOrShowsTheNoticeAndKeysGoOn) {
  struct Case {
    unsigned short rows;
    RowsLeftOut leftOut;  // of the frame with rows 12 and 18 blank
  };
  for (const Case& c : {Case{24, {18}}, Case{23, {12, 18}}}) {
    SCOPED_TRACE(c.rows);
    Pty pty(80, c.rows);
    OutputSocket screen;
    TerminalSession session(pty.slave(), screen.fd(), kEightColours);
    session.setTrueColour(false);
    EXPECT_EQ(readKey(session, false), "");
    screen.writes();

    const Frame withBlanks = textOnEveryRowBut({12, 18});
    session.present(withBlanks);
    EXPECT_EQ(readKey(session, false), "");
    EXPECT_EQ(screen.all(), drawnAfresh(withRowsLeftOut(withBlanks, c.leftOut), c.rows));

    // One blank row fewer than the window lacks: the notice says what fits.
    const Frame tooFull = textOnEveryRowBut({c.rows == 24 ? 0 : 12});
    session.present(tooFull);
    EXPECT_EQ(readKey(session, false), "");
    const std::string size = "80x" + std::to_string(c.rows);
    const std::string notice = screen.all();
    EXPECT_TRUE(contains(notice, "This window is " + size)) << notice;
    EXPECT_TRUE(contains(notice, "at least 80x" + std::to_string(c.rows + 1) + " for this screen"))
        << notice;

    // Keys typed at the notice reach the program, and the frame they lead
    // to shows as soon as it fits.
    pty.type("x");
    pty.awaitInput();
    EXPECT_EQ(readKey(session, false), "x") << "keys go on with the notice";
    session.present(tooFull);
    EXPECT_EQ(readKey(session, false), "");
    EXPECT_TRUE(screen.writes().empty()) << "the same notice is not sent again";
    session.present(withBlanks);
    EXPECT_EQ(readKey(session, false), "");
    EXPECT_EQ(screen.all(), drawnAfresh(withRowsLeftOut(withBlanks, c.leftOut), c.rows));
  }
}

TEST(TerminalSession, AClickInAShortWindowLandsOnTheFrameRowItShows) {
  Pty pty(80, 23);
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd());
  session.present(textOnEveryRowBut({3, 12}));
  EXPECT_EQ(readKey(session, false), "");
  // SGR mouse report: left button pressed at column 5 of window row 20,
  // which shows frame row 22.
  pty.type("\x1b[<0;5;20M");
  const std::optional<InputEvent> input = session.readInput(true);
  ASSERT_TRUE(input);
  const MouseEvent* click = std::get_if<MouseEvent>(&*input);
  ASSERT_TRUE(click);
  EXPECT_EQ(click->row, 22);
  EXPECT_EQ(click->column, 5);
}

TEST(TerminalSession, BeepIsTheBellAlone) {
  Pty pty;
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd());
  screen.writes();
  session.beep();
  EXPECT_EQ(screen.writes(), std::vector<std::string>{"\a"});
}

TEST(TerminalSession, AClosedOutputEndsTheProgramQuietly) {
  Pty pty;
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd());
  screen.closeReader();
  // Without SIGPIPE ignored, this would kill the test.
  session.present(sampleFrame());
  EXPECT_THROW(readKey(session, false), InputClosed);
}

TEST(TerminalSession, TooSmallTerminalShowsANoticeUntilItGrows) {
  Pty pty(70, 20);
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd(), kEightColours);
  session.setTrueColour(false);
  EXPECT_TRUE(contains(screen.all(),
                       "This window is 70x20; it needs to be at least 80x25 for this screen."));
  const Frame frame = sampleFrame();
  session.present(frame);
  EXPECT_EQ(readKey(session, false), "");
  EXPECT_TRUE(screen.writes().empty()) << "the frame waits for room";

  // A key typed while the notice shows goes to the program as ever.
  pty.type("a");
  pty.awaitInput();
  EXPECT_EQ(readKey(session, false), "a");
  session.present(frame);

  // Still too small after a resize: the notice follows the size.
  pty.resize(79, 30);
  ::raise(SIGWINCH);
  EXPECT_EQ(readKey(session, false), "");
  EXPECT_TRUE(contains(screen.all(), "This window is 79x30"));
  // What quitting would lose shows as soon as there is something.
  session.setWorkAtRisk("the order in progress");
  const std::string notice = screen.all();
  for (const std::string& line :
       TerminalSession::tooSmallNotice(79, 30, 25, "the order in progress")) {
    EXPECT_TRUE(contains(notice, line)) << line;
  }
  EXPECT_TRUE(contains(notice, "Quitting loses")) << notice;

  pty.resize(80, 25);
  ::raise(SIGWINCH);
  EXPECT_EQ(readKey(session, false), "");
  pty.type("b");
  EXPECT_EQ(readKey(session, true), "b");
  const std::vector<std::string> writes = screen.writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0], drawnAfresh(frame, 25)) << "everything redrawn, nothing lost";
}

TEST(TerminalSession, CtrlCLeavesFromTheNoticeOnly) {
  Pty pty(70, 20);
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd());
  pty.type("a\x1c");
  pty.awaitInput();
  EXPECT_EQ(readKey(session, false), "a") << "no other key leaves";
  EXPECT_EQ(readKey(session, false), "\x1c") << "no other key leaves";
  pty.type("\x03");
  EXPECT_THROW(readKey(session, true), InputClosed);
  EXPECT_EQ(session.endingSignal(), SIGINT);
}

// Ctrl-Z keeps its signal exactly where a shell could resume the program:
// its parent is of its session but not of its process group. The end-to-end
// tests run the program both ways.
TEST(TerminalSession, CtrlCAndCtrlBackslashAreKeysAndCtrlZSuspendsUnderJobControl) {
  Pty pty;
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd());
  const termios modes = pty.modes();
  EXPECT_NE(modes.c_lflag & ISIG, 0u);
  EXPECT_EQ(modes.c_cc[VINTR], _POSIX_VDISABLE);
  EXPECT_EQ(modes.c_cc[VQUIT], _POSIX_VDISABLE);
  const bool jobControl =
      ::getsid(::getppid()) == ::getsid(0) && ::getpgid(::getppid()) != ::getpgrp();
  EXPECT_EQ(modes.c_cc[VSUSP] != _POSIX_VDISABLE, jobControl);
  pty.type("\x03\x1c");
  EXPECT_EQ(readKey(session, true), "\x03");
  EXPECT_EQ(readKey(session, true), "\x1c");
  EXPECT_EQ(session.endingSignal(), 0);
}

TEST(TerminalSessionNotice, WrapsToTheWindowWithoutCuttingAWord) {
  struct Case {
    int columns;
    int rows;
    int rowsNeeded;
    const char* workAtRisk;
    const char* mustSay;
  };
  const Case cases[] = {
      {79, 25, 25, "", "Ctrl-C to quit."},
      {60, 20, 25, "", "This window is 60x20"},
      {80, 22, 23, "", "This window is 80x22; it needs to be at least 80x23 for this screen."},
      {60, 20, 25, "the order in progress", "Quitting loses the order in progress."},
      {20, 20, 24, "the answers typed so far", "Quitting loses the answers typed so far."},
      {20, 6, 24, "", "enlarge it to at least 80x24 for this screen"},  // the short wording
      {20, 4, 25, "", "Ctrl-C to quit."},  // too few rows even for that
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const std::vector<std::string> lines =
        TerminalSession::tooSmallNotice(c.columns, c.rows, c.rowsNeeded, c.workAtRisk);
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(static_cast<int>(lines.size()), c.rows);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(static_cast<int>(line.size()), c.columns) << line;
      EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_TRUE(contains(joined, c.mustSay)) << joined;
  }
}

TEST(TerminalSession, ResizeRedrawsEverything) {
  Pty pty;
  OutputSocket screen;
  TerminalSession session(pty.slave(), screen.fd(), kEightColours);
  session.setTrueColour(false);
  const Frame frame = sampleFrame();
  session.present(frame);
  EXPECT_EQ(readKey(session, false), "");
  screen.writes();
  pty.resize(100, 40);
  ::raise(SIGWINCH);
  EXPECT_EQ(readKey(session, false), "");
  EXPECT_EQ(screen.all(), drawnAfresh(frame, 25));
}

// Runs `child` in a forked process with its own process group, so that a
// stop affects only it; returns its wait status once it has ended.
template <typename Parent>
int runForked(void (*child)(int slave, int screen), Pty& pty, OutputSocket& screen, Parent parent) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    child(pty.slave(), screen.fd());
    ::_exit(0);
  }
  int status = 0;
  parent(pid);
  // A parent that gave up early must not leave the child stopped for ever.
  if (::testing::Test::HasFatalFailure()) ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(TerminalSession, SuspendRestoresTheTerminalAndResumeSetsItUpAgain) {
  Pty pty;
  OutputSocket screen;
  const termios before = pty.modes();
  const int status = runForked(
      [](int slave, int screenFd) {
        TerminalSession session(slave, screenFd, kEightColours);
        session.setTrueColour(false);
        session.present(sampleFrame());
        ::raise(SIGTSTP);  // as Ctrl-Z would
        KeyCode key = readKey(session, true);
        // The key typed after the resume came first; the redraw follows at
        // the next wait.
        if (!readKey(session, false).empty()) ::_exit(4);
        termios now{};
        ::tcgetattr(slave, &now);
        if (key != "r") ::_exit(2);
        if (!isRaw(now)) ::_exit(3);
      },
      pty, screen,
      [&](pid_t pid) {
        int stopped = 0;
        ASSERT_EQ(::waitpid(pid, &stopped, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(stopped)) << "status " << stopped;
        EXPECT_TRUE(sameModes(pty.modes(), before)) << "the shell gets its terminal back";
        EXPECT_TRUE(contains(screen.all(), kLeaveFullScreen));
        ::kill(pid, SIGCONT);
        pty.type("r");
      });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: wrong key, 3: not raw after resuming, 4: a key too many";
  const std::string after = screen.all();
  EXPECT_EQ(after.rfind(kEnterFullScreen, 0), 0u) << "set up again";
  EXPECT_TRUE(contains(after, drawnAfresh(sampleFrame(), 25))) << "redrawn in full";
  EXPECT_TRUE(sameModes(pty.modes(), before));
}

struct FatalCase {
  const char* name;
  void (*action)(int slave, int screen);
  int signal;
};

TEST(TerminalSession, ACrashOrASecondEndingSignalRestoresTheTerminalBeforeDying) {
  const std::vector<FatalCase> cases = {
      {"abort",
       [](int slave, int screenFd) {
         TerminalSession session(slave, screenFd);
         std::abort();
       },
       SIGABRT},
      {"illegal instruction",
       [](int slave, int screenFd) {
         TerminalSession session(slave, screenFd);
         ::raise(SIGILL);
       },
       SIGILL},
      {"Ctrl-C twice while stuck",
       [](int slave, int screenFd) {
         TerminalSession session(slave, screenFd);
         ::raise(SIGINT);
         ::raise(SIGINT);
       },
       SIGINT},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    OutputSocket screen;
    const termios before = pty.modes();
    const int status = runForked(c.action, pty, screen, [](pid_t) {});
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_TRUE(sameModes(pty.modes(), before));
    const std::string written = screen.all();
    EXPECT_EQ(written.substr(written.size() - std::strlen(kLeaveFullScreen)), kLeaveFullScreen);
  }
}

// --no-mouse travels in the settings, not through the environment: the
// process's own environment, which print helpers inherit, stays as it was.
TEST(TerminalSessionSettings, TheMouseOptionIsASettingAndLeavesTheEnvironmentAlone) {
  const char* before = std::getenv("NO_MOUSE");
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  ::unsetenv("NO_MOUSE");
  TerminalAbilities abilities;
  abilities.colours = 256;
  EXPECT_TRUE(settingsOfEnvironment(abilities, false).mouse);
  EXPECT_FALSE(settingsOfEnvironment(abilities, true).mouse);
  EXPECT_EQ(std::getenv("NO_MOUSE"), nullptr);
  ::setenv("NO_MOUSE", "1", 1);
  EXPECT_FALSE(settingsOfEnvironment(abilities, false).mouse);
  if (saved) {
    ::setenv("NO_MOUSE", saved->c_str(), 1);
  } else {
    ::unsetenv("NO_MOUSE");
  }
}

TEST(TerminalSessionTerminalKinds, ColourAndEraseFollowTheEnvironment) {
  EXPECT_TRUE(announcesTrueColour("truecolor"));
  EXPECT_TRUE(announcesTrueColour("24bit"));
  EXPECT_FALSE(announcesTrueColour(nullptr));
  EXPECT_FALSE(announcesTrueColour(""));
  struct Case {
    const char* term;
    const char* tmux;
    bool erases;
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, true},
      {"linux", nullptr, true},
      {"rxvt-unicode-256color", nullptr, true},
      {"tmux-256color", nullptr, true},
      {"screen", nullptr, false},  // GNU screen: background erase is off by default
      {"screen-256color", "/tmp/tmux-0/default,1,0", true},  // tmux calling itself screen
      {"dumb", nullptr, false},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "(unset)");
    EXPECT_EQ(erasesInBackgroundColour(c.term, c.tmux), c.erases);
  }
}

}  // namespace
}  // namespace console

namespace console {
namespace {

TEST(TerminalSession, SpeaksTheKittyKeyboardProtocolOnlyWhereTheTerminalSaysItDoes) {
  Pty pty;
  OutputSocket screen;
  {
    TerminalSession session(pty.slave(), screen.fd());
    const std::string start = screen.all();
    EXPECT_TRUE(contains(start, "\x1b[?u")) << "asked once at the start";
    EXPECT_FALSE(contains(start, "\x1b[>1u")) << "not switched on unasked";
    // The reply, then ESC as the protocol sends it: no wait for more.
    pty.type("\x1b[?1u\x1b[27u");
    EXPECT_EQ(readKey(session, true), "\x1b");
    EXPECT_TRUE(contains(screen.all(), "\x1b[>1u"));
  }
  const std::string end = screen.all();
  EXPECT_LT(end.find("\x1b[<u"), end.find(kLeaveFullScreen)) << "switched off on the way out";
  EXPECT_TRUE(contains(end, kLeaveFullScreen));
}

TEST(TerminalSession, EscDelayIsReadAsWholeMilliseconds) {
  using std::chrono::milliseconds;
  struct Case {
    const char* value;
    milliseconds expected;
  };
  const Case cases[] = {
      {nullptr, milliseconds(25)},
      {"", milliseconds(25)},
      {"0", milliseconds(0)},
      {"100", milliseconds(100)},
      {"10000", milliseconds(10000)},
      {"10001", milliseconds(25)},
      {"-5", milliseconds(25)},
      {"12ms", milliseconds(25)},
      {"99999999999", milliseconds(25)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escapeDelayOf(c.value), c.expected) << (c.value ? c.value : "unset");
  }
}

}  // namespace
}  // namespace console
