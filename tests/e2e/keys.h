// SPDX-License-Identifier: MIT
// The bytes an xterm-like terminal sends for the keys the programs use.
// Where terminals disagree, the scenarios use more than one form.
#pragma once

#include <string_view>

namespace e2e::key {

inline constexpr std::string_view kEscape = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kDownApplication = "\x1bOB";  // cursor keys in application mode
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF1Numbered = "\x1b[11~";  // rxvt
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF2Numbered = "\x1b[12~";
inline constexpr std::string_view kF3Numbered = "\x1b[13~";

// Ctrl-C and Ctrl-\ reach the programs as keys (codes 3 and 28); only
// Ctrl-Z is still turned into its signal by the line discipline.
inline constexpr std::string_view kCtrlC = "\x03";
inline constexpr std::string_view kCtrlBackslash = "\x1c";
inline constexpr std::string_view kCtrlZ = "\x1a";

}  // namespace e2e::key
