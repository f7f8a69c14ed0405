// SPDX-License-Identifier: MIT
// Files of the current directory on a real disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace console {

FileInfo diskInspectFile(const std::string& name, bool ignoreCase);
std::string diskReadFile(const std::string& name, std::uint64_t offset, std::size_t length);
// Writes a temporary file beside `name` and renames it over `name` only when
// it is complete, so a failure never leaves a half-written file nor harms
// the previous one. What the user had is kept as far as the new contents
// allow: a symbolic link is followed and its target replaced; the file's
// mode and owner carry over; a file the user may not write is refused with
// "Permission denied". Where no temporary file can be made beside it, or
// the owner could not be kept, a writable file is written in place, as are
// devices, pipes and files with more than one name.
void diskReplaceFile(const std::string& name, std::string_view contents);
void diskDeleteFile(const std::string& name);

// The user's words for an errno value met while writing.
const char* writeFailureMessage(int error);

}  // namespace console
