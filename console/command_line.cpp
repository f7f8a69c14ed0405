// SPDX-License-Identifier: MIT
#include "console/command_line.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#ifndef PROJECT_VERSION_TEXT
#error "PROJECT_VERSION_TEXT comes from the build (cmake/InstallLayout.cmake)"
#endif

namespace console {

namespace {

struct OptionSpec {
  std::string_view name;       // "--help"
  std::string_view shortName;  // "-h", or "" for none
  std::string_view help;       // its line in the usage
  bool Options::*field;        // what it turns on; none for "--"
};

constexpr std::string_view kEndOfOptions = "--";

// One row per option, in the order the usage lists them.
constexpr OptionSpec kOptionTable[] = {
    {"--help", "-h", "show this help and exit", &Options::help},
    {"--version", "", "show the version and exit", &Options::version},
    {"--no-mouse", "", "leave the mouse to the terminal (as NO_MOUSE=1 does)", &Options::noMouse},
    {kEndOfOptions, "", "end the options (no arguments may follow)", nullptr},
};

const OptionSpec* findOption(std::string_view argument) {
  for (const OptionSpec& option : kOptionTable) {
    if (option.field == nullptr) continue;
    if (argument == option.name || (!option.shortName.empty() && argument == option.shortName)) {
      return &option;
    }
  }
  return nullptr;
}

// "  -h, --help     show this help and exit", the descriptions aligned.
std::string optionLines() {
  auto label = [](const OptionSpec& option) {
    return std::string(option.shortName.empty() ? "    " : std::string(option.shortName) + ", ") +
           std::string(option.name);
  };
  std::size_t widest = 0;
  for (const OptionSpec& option : kOptionTable) widest = std::max(widest, label(option).size());
  std::string lines;
  for (const OptionSpec& option : kOptionTable) {
    const std::string text = label(option);
    lines += "  " + text + std::string(widest - text.size() + 2, ' ');
    lines += option.help;
    lines += '\n';
  }
  return lines;
}

// The code point of the UTF-8 sequence at `text[at]` and its length in
// bytes; length 0 when the bytes there are no well-formed sequence
// (overlong forms and surrogates included).
struct Decoded {
  char32_t codePoint = 0;
  std::size_t length = 0;
};
Decoded decodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t index) { return static_cast<std::uint8_t>(text[index]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0U) == 0xC0U) {
    length = 2;
    codePoint = lead & 0x1FU;
    smallest = 0x80;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 3;
    codePoint = lead & 0x0FU;
    smallest = 0x800;
  } else if ((lead & 0xF8U) == 0xF0U) {
    length = 4;
    codePoint = lead & 0x07U;
    smallest = 0x10000;
  } else {
    return {};
  }
  if (at + length > text.size()) return {};
  for (std::size_t next = 1; next < length; ++next) {
    const std::uint8_t continuation = byte(at + next);
    if ((continuation & 0xC0U) != 0x80U) return {};
    codePoint = (codePoint << 6U) | (continuation & 0x3FU);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return {};
  return {codePoint, length};
}

bool isControl(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

void appendEscaped(std::string& out, std::string_view bytes) {
  constexpr std::string_view kHex = "0123456789abcdef";
  for (const char character : bytes) {
    const auto byte = static_cast<std::uint8_t>(character);
    out += "\\x";
    out += kHex[byte >> 4U];
    out += kHex[byte & 0x0FU];
  }
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  // "--" ends the options, as for any command: what follows is taken as
  // words even where it starts with a dash.
  bool optionsEnded = false;
  for (const std::string_view argument : arguments) {
    if (!optionsEnded && argument == kEndOfOptions) {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded) {
      if (const OptionSpec* option = findOption(argument)) {
        line.options.*(option->field) = true;
        continue;
      }
    }
    if (!line.error.empty()) continue;  // the first complaint is the one to mend first
    // The programs take no other arguments: an option we do not know, or
    // a word that is no option at all.
    const bool looksLikeOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
    line.error = std::string(looksLikeOption ? "unknown option '" : "unexpected argument '") +
                 printableArgument(argument) + "'";
  }
  return line;
}

std::string usageText(std::string_view programName) {
  return "Usage: " + std::string(programName) + " [OPTION]\n" + optionLines();
}

std::string helpText(const ProgramAbout& about, const DataPlace& data) {
  std::string text = "Usage: " + std::string(about.name) + " [OPTION]\n";
  text += about.summary;
  text += "\nOptions:\n" + optionLines();
  text += "\nKeys:\n";
  text += about.keys;
  text += "\nFiles:\n" + about.files(data);
  text += "\nThe manual: man " + std::string(about.name) + "\n";
  return text;
}

std::string versionText(std::string_view programName) {
  return std::string(programName) + " " + PROJECT_VERSION_TEXT + "\n";
}

std::string printableArgument(std::string_view argument, std::size_t longest) {
  std::string out;
  std::size_t shown = 0;
  std::size_t at = 0;
  while (at < argument.size()) {
    if (shown == longest) {
      out += "...";
      break;
    }
    const Decoded decoded = decodeUtf8(argument, at);
    if (decoded.length == 0) {
      appendEscaped(out, argument.substr(at, 1));
      at += 1;
    } else {
      const std::string_view sequence = argument.substr(at, decoded.length);
      if (isControl(decoded.codePoint) || decoded.codePoint == '\\') {
        appendEscaped(out, sequence);
      } else {
        out += sequence;
      }
      at += decoded.length;
    }
    ++shown;
  }
  return out;
}

}  // namespace console
