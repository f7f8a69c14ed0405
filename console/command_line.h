// SPDX-License-Identifier: MIT
// The programs' command line. It is read before the terminal is touched, so
// that --help and --version work in a pipe and a mistyped option never
// takes the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console {

// What the options given ask for. Each option sets one field; an option is
// added as a field here and a row in the option table (command_line.cpp).
struct Options {
  bool help = false;
  bool version = false;
  bool noMouse = false;
};

struct CommandLine {
  Options options;
  // The one-line complaint about the first argument not understood ("unknown
  // option '--colour'"), or "" when every argument was understood.
  std::string error;
};

// Reads the arguments that follow the program's name.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// Where a program's read-only data was found, as --help tells it.
struct DataPlace {
  // The installed data folder (PREFIX/share/NAME), "" where there is none.
  std::string installed;
  // Where there is none: the folder of the build the program was started
  // from, which holds the build's copy of the data, or "" for none.
  std::string build;
};

// What --help tells of a program beyond its options.
struct ProgramAbout {
  std::string_view name;     // "tallybook"
  std::string_view summary;  // what the program is, a line or two
  std::string_view keys;     // its keys, a few lines
  // Where its files are and go.
  std::string (*files)(const DataPlace& data);
  // The file its data folder holds ("catdb.dat"), "" when it has none.
  std::string_view dataFile;
};

// "Usage: NAME [OPTION]" and the options, one line each, for --help and
// after a usage error.
std::string usageText(std::string_view programName);
std::string helpText(const ProgramAbout& about, const DataPlace& data);
// "NAME VERSION", the project's version.
std::string versionText(std::string_view programName);

// An argument as it may be shown on a terminal: control characters (C0,
// DEL, C1), backslashes and bytes that are not UTF-8 are written as \xNN,
// so an argument can never send the terminal an escape sequence; anything
// longer than `longest` characters is cut short with "...".
std::string printableArgument(std::string_view argument, std::size_t longest = 40);

}  // namespace console
