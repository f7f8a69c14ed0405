// SPDX-License-Identifier: MIT
// The seam between the console and the machine: a real terminal, print
// queue and disk, or a scripted stand-in for tests. All platform code lives
// behind it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/input_event.h"
#include "console/screen.h"

namespace console {

struct Date {
  int year = 1970;
  int month = 1;
  int day = 1;
};

// What the file system says of a name in the current directory.
struct FileInfo {
  enum class State { Missing, Unreadable, Readable };
  State state = State::Missing;
  std::uint64_t length = 0;
  std::string name;  // the name as found on disk (its case may differ)
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows a frame. The console calls it before every wait for a key, which
  // is the natural end of every drawing step.
  virtual void present(const Frame& frame) = 0;
  // The next key or mouse event. With `wait` it blocks until one comes;
  // without, it returns nothing when none is waiting. Throws InputClosed
  // when no input will ever come again.
  virtual std::optional<InputEvent> readInput(bool wait) = 0;
  virtual Date today() = 0;
  virtual void beep() = 0;
  // What quitting now would lose ("the order in progress"), or "" for
  // nothing. A back end that can offer a way out of the program outside
  // its screens (the notice for a small window) warns of it there; the
  // others have no use for it.
  virtual void setWorkAtRisk(std::string_view /*what*/) {}

  // Hands one whole printout to the printer. `title` says in words what it
  // is ("Order form for Ada Lovelace"), UTF-8, for the queue's job name or
  // a saved PDF's name; it is never part of the bytes, and may be empty.
  // Throws Failure on a fault.
  virtual void printJob(std::string_view bytes, std::string_view title) = 0;

  // Files of the current directory. `ignoreCase` finds "CATDB.DAT" for
  // "catdb.dat".
  virtual FileInfo inspectFile(const std::string& name, bool ignoreCase) = 0;
  // Up to `length` bytes from `offset`; fewer at the end of the file.
  // Throws Failure when the file cannot be read.
  virtual std::string readFile(const std::string& name, std::uint64_t offset,
                               std::size_t length) = 0;
  // Replaces the file with `contents` as a whole: either the new contents
  // are there afterwards, or the old file is untouched and Failure is thrown.
  virtual void replaceFile(const std::string& name, std::string_view contents) = 0;
  // Throws Failure("File not found") for a missing file.
  virtual void deleteFile(const std::string& name) = 0;
  // Writes a new file with `contents`: false, with nothing changed, where
  // anything has the name already. Throws Failure when it cannot be
  // written, leaving nothing behind.
  virtual bool createFile(const std::string& name, std::string_view contents) {
    if (inspectFile(name, /*ignoreCase=*/false).state != FileInfo::State::Missing) return false;
    replaceFile(name, contents);
    return true;
  }

  // Whether the keys ended because the program is being taken from the
  // user (the terminal hung up, or the system asked it to terminate)
  // rather than by the user's choice: work in progress is then worth
  // saving on the way out.
  virtual bool endedUnderTheUser() const { return false; }
  // A line for the user once the program has ended and the terminal is
  // theirs again (where work was saved). Back ends with no such place
  // drop it.
  virtual void sayOnExit(std::string_view /*line*/) {}

  // The installed copy of a read-only file the program comes with, from
  // its data folder: Missing where there is none (a program run from its
  // build folder, or a back end without installed files). Its name is what
  // readFile() takes.
  virtual FileInfo inspectInstalledFile(const std::string& name) {
    return FileInfo{FileInfo::State::Missing, 0, name};
  }
};

}  // namespace console
