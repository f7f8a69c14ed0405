// SPDX-License-Identifier: MIT
// The real terminal for the length of a program run: raw keyboard,
// full-screen output, and the signals that come with a terminal.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/input_event.h"
#include "console/key_code.h"
#include "console/key_decoder.h"
#include "console/renderer.h"
#include "console/row_fit.h"
#include "console/screen.h"
#include "terminal/terminal_settings.h"

namespace console {

// Sets the terminal up when made and puts it back as it found it when
// destroyed, on every way out: normal end, exception, or a signal that ends
// the program. Only one session may exist at a time, since signals are
// process-wide.
//
// While it lives:
// - the keyboard is raw (no echo, no line buffering, no flow control, CR
//   left alone); Ctrl-C and Ctrl-\ are keys, only Ctrl-Z raises its signal;
// - the alternate screen is shown, autowrap is off and the cursor hidden;
// - SIGINT, SIGTERM, SIGHUP and SIGQUIT end the wait for a key with
//   InputClosed (a second one, if the program is slow to stop, restores
//   the terminal and ends the process at once);
// - SIGTSTP (Ctrl-Z) puts the terminal back, suspends, and on resuming
//   sets it up again and redraws; it takes effect at the next key wait.
//   Where there is no job control (the process group is orphaned: the
//   program leads its own session, or no shell of its session waits for
//   it) nothing could resume it: Ctrl-Z is then an ordinary key and the
//   terminal stays as it is;
// - the terminal closing (end of input, or an error reading or writing it)
//   ends the program as a hang-up, whatever came first;
// - SIGWINCH re-measures and redraws. A window of 80 columns and fewer
//   than 25 rows shows the screen with as many rows that show nothing left
//   out as it lacks (see row_fit.h); a frame with too few such rows, or a
//   narrower window, shows a notice wrapped to the window instead, saying
//   what the screen needs, until a frame fits again. Keys typed meanwhile
//   go to the program as ever, so the screen shows as it then is once it
//   fits; Ctrl-C at the notice ends the program (as SIGINT would), which
//   the notice says;
// - a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) restores the
//   terminal before the process dies of it;
// - SIGPIPE is ignored, so a printer command that exits early shows up as
//   a write error rather than killing the program.
class TerminalSession {
 public:
  // Standard input and standard output unless told otherwise. The
  // settings are read from the environment and the terminfo entry unless
  // given (terminal_settings.h).
  explicit TerminalSession(int inputFd = 0, int outputFd = 1,
                           std::optional<TerminalSettings> settings = std::nullopt);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Shows the frame: only what changed since the last one, in one write().
  // The drawing waits for the next key wait that finds no key already
  // typed, so keys typed ahead are taken first and drawn once. Throws
  // InputClosed when the terminal can no longer be written.
  void present(const Frame& frame);

  // The next key or mouse event. With `wait` it blocks (in select(), using
  // no CPU) until one comes; without, it returns nothing when none is
  // waiting. Throws InputClosed when the terminal closes (end of file,
  // hang-up, I/O error) or an ending signal came.
  std::optional<InputEvent> readInput(bool wait);

  // Sounds the terminal's bell.
  void beep();

  // While the program waits on something else (a print helper): the
  // descriptors that may bring a reason to stop waiting, how soon a typed
  // ESC settles, and whether ESC was typed. Other keys typed meanwhile are
  // kept for readInput(). escapeTyped() throws InputClosed as readInput()
  // does.
  std::vector<int> interruptionDescriptors() const;
  std::optional<std::chrono::milliseconds> escapeSettlesWithin() const;
  bool escapeTyped();

  // 24-bit colour; by default on where COLORTERM or the terminfo entry
  // announces it.
  void setTrueColour(bool on) { trueColour_ = on; }
  bool trueColour() const { return trueColour_; }

  // The signal that ended the input, or 0. A program that stops because of
  // one conventionally exits with 128 + its number.
  int endingSignal() const { return endingSignal_; }

  // What the user would lose by quitting now ("the order in progress"), or
  // "": the notice for a small window says it.
  void setWorkAtRisk(std::string_view what);

  // The notice shown while the window cannot show the screen, which needs
  // `rowsNeeded` rows, as lines of at most `columns` characters.
  static std::vector<std::string> tooSmallNotice(int columns, int rows, int rowsNeeded,
                                                 std::string_view workAtRisk);

 private:
  // Set-up steps push their undo here; the destructor runs them in
  // reverse. Being a member of its own, it also unwinds a constructor that
  // fails half way.
  class UndoStack {
   public:
    ~UndoStack() { runAll(); }
    void push(std::function<void()> undo) { steps_.push_back(std::move(undo)); }
    void runAll() noexcept;

   private:
    std::vector<std::function<void()>> steps_;
  };

  int input_;
  int output_;
  bool trueColour_ = false;
  bool hasTermios_ = false;          // whether the input is a terminal at all
  bool noticeShown_ = false;         // the notice is on the terminal now
  std::vector<std::string> notice_;  // its lines, while it shows
  RowsLeftOut leftOut_;              // the frame rows a shorter window leaves out
  bool framePending_ = false;        // shown_ is yet to be drawn
  bool keyboardProtocol_ = false;    // the terminal speaks the kitty keyboard protocol
  bool mouse_ = true;                // mouse reports asked for
  int columns_ = kColumns;           // the window's size when last measured
  int rows_ = kRows;
  std::string workAtRisk_;
  int endingSignal_ = 0;
  Renderer renderer_;
  KeyDecoder decoder_;
  std::optional<Frame> shown_;             // the last frame presented
  std::deque<InputEvent> typedWhileBusy_;  // input taken in during a print
  UndoStack undo_;                         // last member: undone before the rest goes

  void enterRawMode();
  void leaveRawMode() noexcept;
  void enterFullScreen();
  void leaveFullScreen() noexcept;
  void startKeyboardProtocol();

  void handleSignals();
  // Ends the input for good: the signal that came, or else (for a
  // terminal) a hang-up.
  [[noreturn]] void inputGone();
  void suspend();
  void resume();
  void measure();
  void draw();
  void showTooSmallNotice();
  bool inputWaiting() const;

  // Waits in select() for input, a signal, or the timeout (none: forever),
  // and takes in whatever input came.
  void waitForInput(std::optional<KeyDecoder::Clock::duration> timeout);
  // Reads what is waiting. `late`: the bytes came in time for a held
  // sequence and are only read late.
  void readBytes(bool late);
  void readLateInput();
  // Until when the program last sat waiting and no input came.
  KeyDecoder::Clock::time_point watchedUntil_{};
  // Sends bytes to the terminal; a terminal that cannot take them has gone
  // away, which ends the wait for keys (InputClosed).
  void send(std::string_view bytes);
};

}  // namespace console
