// SPDX-License-Identifier: MIT
#include "terminal/terminal_abilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace console {

namespace {

constexpr int kLegacyMagic = 0432;                   // 16-bit numbers
constexpr int kExtendedMagic = 01036;                // 32-bit numbers
constexpr std::size_t kColoursNumber = 13;           // "colors" among the numbers
constexpr std::size_t kCursorAddressString = 10;     // "cup" among the strings
constexpr std::size_t kBackgroundEraseBoolean = 28;  // "bce" among the booleans
constexpr std::size_t kLargestEntry = 1 << 16;

int shortAt(std::string_view bytes, std::size_t at) {
  const auto low = static_cast<unsigned char>(bytes[at]);
  const auto high = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

std::int32_t longAt(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return static_cast<std::int32_t>(value);
}

// The entry's bytes, if `path` is a plain file: a pipe or a device put in
// its place is passed over at once (opened without waiting), as a folder
// is, rather than hanging the start.
std::optional<std::string> readEntry(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes(kLargestEntry, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

// The extended capabilities that follow the standard ones (user-defined
// names, as "tic -x" writes them): whether "RGB" or "Tc" is there, as a
// boolean that is set or a number above 0. A section that does not add up
// is read as absent.
bool announcesDirectColour(std::string_view bytes, std::size_t at, std::size_t numberSize) {
  at += at % 2;
  constexpr std::size_t kExtendedHeader = 10;
  if (at + kExtendedHeader > bytes.size()) return false;
  const int booleanCount = shortAt(bytes, at);
  const int numberCount = shortAt(bytes, at + 2);
  const int stringCount = shortAt(bytes, at + 4);
  const int tableSize = shortAt(bytes, at + 8);
  if (booleanCount < 0 || numberCount < 0 || stringCount < 0 || tableSize < 0) {
    return false;
  }
  const std::size_t booleansAt = at + kExtendedHeader;
  std::size_t numbersAt = booleansAt + static_cast<std::size_t>(booleanCount);
  numbersAt += numbersAt % 2;
  const std::size_t stringsAt = numbersAt + static_cast<std::size_t>(numberCount) * numberSize;
  const std::size_t namesAt = stringsAt + static_cast<std::size_t>(stringCount) * 2;
  const std::size_t nameCount =
      static_cast<std::size_t>(booleanCount) + static_cast<std::size_t>(numberCount);
  const std::size_t allNames = nameCount + static_cast<std::size_t>(stringCount);
  const std::size_t tableAt = namesAt + allNames * 2;
  if (tableAt + static_cast<std::size_t>(tableSize) > bytes.size()) return false;
  const std::string_view table = bytes.substr(tableAt, static_cast<std::size_t>(tableSize));
  // The table holds the strings' values, then the names: name offsets
  // count from the end of the last value.
  std::size_t names = 0;
  for (std::size_t string = 0; string < static_cast<std::size_t>(stringCount); ++string) {
    const int offset = shortAt(bytes, stringsAt + string * 2);
    if (offset < 0 || static_cast<std::size_t>(offset) >= table.size()) continue;
    const std::size_t end = table.find('\0', static_cast<std::size_t>(offset));
    if (end == std::string_view::npos) return false;
    names = std::max(names, end + 1);
  }
  for (std::size_t index = 0; index < nameCount; ++index) {
    const int offset = shortAt(bytes, namesAt + index * 2);
    if (offset < 0 || names + static_cast<std::size_t>(offset) >= table.size()) continue;
    const std::string_view rest = table.substr(names + static_cast<std::size_t>(offset));
    const std::string_view name = rest.substr(0, rest.find('\0'));
    if (name != "RGB" && name != "Tc") continue;
    const bool isBoolean = index < static_cast<std::size_t>(booleanCount);
    if (isBoolean && bytes[booleansAt + index] == 1) return true;
    if (!isBoolean) {
      const std::size_t where =
          numbersAt + (index - static_cast<std::size_t>(booleanCount)) * numberSize;
      const long value = numberSize == 4 ? longAt(bytes, where) : shortAt(bytes, where);
      if (value > 0) return true;
    }
  }
  return false;
}

TerminalAbilities byName(std::string_view term) {
  if (term.empty() || term == "dumb" || term == "unknown") return {false, 0};
  if (term.substr(0, 2) == "vt") return {true, 0};
  return {};
}

}  // namespace

std::optional<TerminalAbilities> parseTerminfo(std::string_view bytes) {
  constexpr std::size_t kHeader = 12;
  if (bytes.size() < kHeader) return std::nullopt;
  const int magic = shortAt(bytes, 0);
  if (magic != kLegacyMagic && magic != kExtendedMagic) return std::nullopt;
  const int namesSize = shortAt(bytes, 2);
  const int booleanCount = shortAt(bytes, 4);
  const int numberCount = shortAt(bytes, 6);
  const int stringCount = shortAt(bytes, 8);
  const int tableSize = shortAt(bytes, 10);
  if (namesSize < 0 || booleanCount < 0 || numberCount < 0 || stringCount < 0 || tableSize < 0) {
    return std::nullopt;
  }
  const std::size_t numberSize = magic == kExtendedMagic ? 4 : 2;
  std::size_t at =
      kHeader + static_cast<std::size_t>(namesSize) + static_cast<std::size_t>(booleanCount);
  at += at % 2;  // numbers start on an even byte
  const std::size_t numbersAt = at;
  const std::size_t stringsAt = numbersAt + static_cast<std::size_t>(numberCount) * numberSize;
  const std::size_t tableAt = stringsAt + static_cast<std::size_t>(stringCount) * 2;
  if (tableAt + static_cast<std::size_t>(tableSize) > bytes.size()) return std::nullopt;

  TerminalAbilities abilities;
  abilities.colours = 0;
  if (kColoursNumber < static_cast<std::size_t>(numberCount)) {
    const std::size_t where = numbersAt + kColoursNumber * numberSize;
    const long value = numberSize == 4 ? longAt(bytes, where) : shortAt(bytes, where);
    if (value > 0) abilities.colours = static_cast<int>(value);
  }
  abilities.cursorAddressing = false;
  if (kCursorAddressString < static_cast<std::size_t>(stringCount)) {
    const int offset = shortAt(bytes, stringsAt + kCursorAddressString * 2);
    abilities.cursorAddressing = offset >= 0 && offset < tableSize;
  }
  if (kBackgroundEraseBoolean < static_cast<std::size_t>(booleanCount)) {
    const std::size_t where =
        kHeader + static_cast<std::size_t>(namesSize) + kBackgroundEraseBoolean;
    abilities.backgroundColourErase = bytes[where] == 1;
  }
  abilities.directColour =
      announcesDirectColour(bytes, tableAt + static_cast<std::size_t>(tableSize), numberSize);
  return abilities;
}

std::vector<std::string> terminfoFolders() {
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                                           "/usr/lib/terminfo"};
  std::vector<std::string> folders;
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') {
    folders.emplace_back(own);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folders.push_back(std::string(home) + "/.terminfo");
  }
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
    std::string_view rest = list;
    for (;;) {
      const std::size_t colon = rest.find(':');
      const std::string_view item = rest.substr(0, colon);
      if (item.empty()) {
        folders.insert(folders.end(), system.begin(), system.end());
      } else {
        folders.emplace_back(item);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  folders.insert(folders.end(), system.begin(), system.end());
  return folders;
}

TerminalAbilities describeTerminal(std::string_view term, const std::vector<std::string>& folders) {
  // A name that could reach outside the folders is no terminal's name.
  if (term.empty() || term.find('/') != std::string_view::npos || term == "." || term == "..") {
    return byName(term);
  }
  const std::string name(term);
  const char hex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(name[0]);
  const std::string letterFolder(1, name[0]);
  const std::string hexFolder = {hex[first >> 4], hex[first & 15]};
  for (const std::string& folder : folders) {
    for (const std::string& sub : {letterFolder, hexFolder}) {
      std::string path = folder;
      path.append("/").append(sub).append("/").append(name);
      if (const std::optional<std::string> entry = readEntry(path)) {
        if (std::optional<TerminalAbilities> abilities = parseTerminfo(*entry)) return *abilities;
      }
    }
  }
  return byName(term);
}

TerminalAbilities describeTerminalOfEnvironment() {
  const char* term = std::getenv("TERM");
  return describeTerminal(term == nullptr ? "" : term, terminfoFolders());
}

namespace {

// TERM as it may be shown: whatever it holds, no control byte of it reaches
// the terminal.
std::string printable(std::string_view text) {
  std::string shown;
  for (char c : text.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte >= 0x20 && byte < 0x7F ? c : '?';
  }
  return shown;
}

}  // namespace

std::string whyTerminalIsUnusable(const char* term, const TerminalAbilities& abilities) {
  const std::string advice =
      " Run it in a terminal window (xterm, GNOME Terminal, konsole, PuTTY, the Linux "
      "console, ...) or set TERM to the name of yours.";
  if (term == nullptr || *term == '\0') {
    return "TERM is not set, so the kind of terminal is unknown; a full-screen terminal is "
           "needed." +
           advice;
  }
  if (!abilities.cursorAddressing) {
    return "The terminal TERM names (\"" + printable(term) +
           "\") cannot place the cursor; a full-screen terminal is needed." + advice;
  }
  return {};
}

}  // namespace console
