// SPDX-License-Identifier: MIT
// The console services both programs are built on: the 80x25 colour text
// screen, the keyboard, the date, the printer, number templates, the line
// editor and files. This is the one header the programs include.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/failure.h"
#include "console/files.h"
#include "console/key_code.h"
#include "console/line_device.h"
#include "console/mouse.h"
#include "console/number_format.h"
#include "console/palette.h"
#include "console/printer.h"
#include "console/screen.h"
#include "console/text_to_number.h"

namespace console {

// Screen coordinates, indices and bounds held as single precision become
// whole numbers by rounding to the nearest, ties to the even neighbour.
int toWholeNumber(float value);
// Centring columns round down.
int floorToInt(float value);

// Today's date as ten characters, MM-DD-YYYY.
std::string formatDate(const Date& date);

// The longest line the line editor takes.
inline constexpr std::size_t kMaxLineLength = 255;

class Console {
 public:
  explicit Console(Backend& backend);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Screen.
  Screen& screen() { return screen_; }
  void setColours(int foreground, int background) { screen_.setColours(foreground, background); }
  // Clearing the screen also forgets the places that answered clicks.
  void clearScreen() {
    screen_.clear();
    clickPlaces_.clear();
  }
  void locate(int row, int column) { screen_.locate(row, column); }
  void print(std::string_view text) { screen_.print(text); }
  void printLine(std::string_view text = {}) { screen_.printLine(text); }
  void tab(int column) { screen_.tab(column); }
  void spaces(int count) { screen_.spaces(count); }
  void printNumber(float value, std::string_view numberTemplate) {
    screen_.printNumber(value, numberTemplate);
  }

  // Keyboard. Both show the current frame first. pollKey() returns "" when
  // no key is waiting; waitKey() blocks (no busy waiting) until one comes.
  KeyCode pollKey();
  KeyCode waitKey();
  void beep() { backend_.beep(); }
  // Mouse: a click (press and release) on `width` cells of `row` from
  // `column` gives `key` to the next waitKey(), as if typed; the wheel gives
  // `up` and `down`. Declared where they are drawn; cleared with the screen.
  void addClickPlace(int row, int column, int width, KeyCode key) {
    clickPlaces_.add(ClickPlace{row, column, width, std::move(key)});
  }
  void setWheelKeys(KeyCode up, KeyCode down) {
    clickPlaces_.setWheel(std::move(up), std::move(down));
  }
  // Each label found in `line`, drawn at `row` from column `column`, answers
  // a click with its key: the items of a key bar or a prompt.
  struct LabelledKey {
    std::string_view label;
    KeyCode key;
  };
  void addClickPlacesIn(int row, int column, std::string_view line,
                        std::initializer_list<LabelledKey> items) {
    for (const LabelledKey& item : items) {
      const std::size_t at = line.find(item.label);
      if (at == std::string_view::npos) continue;
      addClickPlace(row, column + static_cast<int>(at), static_cast<int>(item.label.size()),
                    item.key);
    }
  }
  // For a screen that redraws part of itself with other choices.
  void clearClickPlaces() { clickPlaces_.clear(); }

  // What quitting now would lose, or "": see Backend::setWorkAtRisk().
  void setWorkAtRisk(std::string_view what) { backend_.setWorkAtRisk(what); }
  // Once the keys have ended (InputClosed): whether the program is being
  // taken from the user, and a line to tell them afterwards. See Backend.
  bool endedUnderTheUser() const { return backend_.endedUnderTheUser(); }
  void sayOnExit(std::string_view line) { backend_.sayOnExit(line); }

  // Today's date, MM-DD-YYYY, read afresh on every call.
  std::string today() { return formatDate(backend_.today()); }

  // The line editor: echoes at the cursor in the current colours; Enter
  // ends the line, Backspace rubs out the last character, ESC erases the
  // whole line; a key past 255 characters is refused with a beep. The
  // cursor shows while it reads, and stands at column 1 of the next row
  // afterwards.
  std::string readLine();

  // Printer statements: items printed here go to the first parallel printer.
  Printer& printer() { return printer_; }
  // Names the printouts that follow, on the printer and on "LPT1:" opened
  // as a file: `text` as the program has it ("Maximilian's Day At The
  // Park"), for the print queue's list and a saved PDF. The printout's
  // bytes stay as they are.
  void setPrintoutTitle(std::string_view text) { printer_.setJobTitle(printoutTitleText(text)); }

  // Files of the current directory.
  OutputFile openOutput(const std::string& name) {
    return OutputFile(backend_, name, printer_.jobTitle());
  }
  RandomFile openRandom(const std::string& name, int recordLength, bool ignoreCase = false) {
    return RandomFile(backend_, name, recordLength, ignoreCase);
  }
  void deleteFile(const std::string& name) { backend_.deleteFile(name); }
  // A read-only file the program comes with: the current folder's copy,
  // else the installed one (see findDataFile()).
  RandomFile openDataFile(const std::string& name, int recordLength) {
    return RandomFile(backend_, findDataFile(backend_, name), recordLength);
  }

 private:
  Backend& backend_;
  Screen screen_;
  Printer printer_;
  ClickPlaces clickPlaces_;

  // The next key from the back end, mouse events turned into the keys of
  // the places clicked (and dropped where there is none). Empty only when
  // `wait` is false and no key is waiting.
  KeyCode nextKey(bool wait);
};

}  // namespace console
