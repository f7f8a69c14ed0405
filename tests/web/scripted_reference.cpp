// SPDX-License-Identifier: MIT
// web_reference PROGRAM MM-DD-YYYY OUTPUT_FOLDER [CATDB]  < events
//
// What the native program makes of the input the browser tests gave the
// page: each line of standard input is one of the page's input events as
// hex bytes (web/browser_input.h), turned into keys and mouse events as the
// browser edition turns them, and the program (fablewick or tallybook) is
// run on that input through the scripted back end with the given date. The
// last screen is written to OUTPUT_FOLDER/screen.txt (each cell's glyph, a
// row a line) and OUTPUT_FOLDER/colours.txt (each cell's foreground and
// background as two hex digits, a row a line), every printout to
// OUTPUT_FOLDER/printout-N and every file the program saved under its own
// name, so a test can compare them with what the page showed, printed and
// downloaded. CATDB, when given, is the description file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/catalogue_program.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/scripted_backend.h"
#include "story/story_program.h"
#include "web/browser_input.h"

namespace {

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

bool fromHex(const std::string& line, std::string& bytes) {
  if (line.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < line.size(); i += 2) {
    const int high = hexValue(line[i]);
    const int low = hexValue(line[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return true;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The frame as the terminal shows it: every cell as its glyph.
std::string screenInUnicode(const console::Frame& frame) {
  std::string text;
  for (int row = 1; row <= console::kRows; ++row) {
    for (const char code : console::rowText(frame, row)) {
      console::appendUtf8(text, console::cp437ToUnicode(static_cast<std::uint8_t>(code)));
    }
    text += '\n';
  }
  return text;
}

// Each cell's colours as two hex digits, foreground then background.
std::string coloursInHex(const console::Frame& frame) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      const console::Cell& cell = frame.at(row, column);
      text += kDigits[cell.foreground & 15U];
      text += kDigits[cell.background & 15U];
    }
    text += '\n';
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  console::Date date;
  if ((args.size() != 3 && args.size() != 4) ||
      std::sscanf(args[1].c_str(), "%2d-%2d-%4d", &date.month, &date.day, &date.year) != 3) {
    std::cerr << "usage: web_reference fablewick|tallybook MM-DD-YYYY OUTPUT_FOLDER [CATDB]\n";
    return 2;
  }
  void (*program)(console::Console&) = nullptr;
  if (args[0] == "fablewick") program = story::runFablewick;
  if (args[0] == "tallybook") program = catalogue::runTallybook;
  if (program == nullptr) {
    std::cerr << "web_reference: no program called " << args[0] << "\n";
    return 2;
  }

  std::vector<console::InputEvent> input;
  for (std::string line; std::getline(std::cin, line);) {
    std::string event;
    if (!fromHex(line, event)) {
      std::cerr << "web_reference: not an event in hex: " << line << "\n";
      return 2;
    }
    const std::vector<console::InputEvent> more = web::inputOfPageEvent(event);
    input.insert(input.end(), more.begin(), more.end());
  }

  console::ScriptedBackend backend({}, date);
  backend.addInput(input);
  backend.keepSnapshots(false);
  if (args.size() == 4) {
    std::ifstream catdb(args[3], std::ios::binary);
    backend.files()["catdb.dat"] =
        std::string(std::istreambuf_iterator<char>(catdb), std::istreambuf_iterator<char>());
  }
  try {
    console::Console console(backend);
    program(console);
  } catch (const console::InputClosed&) {
    // The input ran out: the browser's session went on from here.
  } catch (const console::Failure& failure) {
    std::cerr << "web_reference: " << failure.what() << "\n";
    return 1;
  }

  const std::string folder = args[2] + "/";
  bool written = writeFile(folder + "screen.txt", screenInUnicode(backend.lastFrame()));
  written &= writeFile(folder + "colours.txt", coloursInHex(backend.lastFrame()));
  for (std::size_t i = 0; i < backend.printJobs().size(); ++i) {
    written &= writeFile(folder + "printout-" + std::to_string(i + 1), backend.printJobs()[i]);
  }
  for (const auto& [name, contents] : backend.files()) {
    if (name != "catdb.dat") written &= writeFile(folder + name, contents);
  }
  if (!written) {
    std::cerr << "web_reference: could not write to " << folder << "\n";
    return 1;
  }
  return 0;
}
