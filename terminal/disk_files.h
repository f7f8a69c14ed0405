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
// Writes a temporary file beside the file `name` stands for and renames it
// over that file only when it is complete, then syncs the folder, so a
// failure never leaves a half-written file nor harms the previous one. The
// name is opened as given, so the kernel follows a symbolic link by its own
// rules (not one another user planted in a sticky folder); the link stays
// and its target is replaced. The file's mode and owner carry over; a file
// the user may not write is refused with "Permission denied"; a pipe, a
// device or anything but a plain file is refused at once with "Path/File
// access error", as a folder is. Where no temporary file can be made
// beside it, or the owner could not be kept, or the file has more than one
// name, the file is written in place.
void diskReplaceFile(const std::string& name, std::string_view contents);
void diskDeleteFile(const std::string& name);
// Writes a new file, never through a link nor over anything: false where
// the name is taken. A failure leaves nothing behind.
bool diskCreateFile(const std::string& name, std::string_view contents);

// The user's words for an errno value met while writing.
const char* writeFailureMessage(int error);

}  // namespace console
