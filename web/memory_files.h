// SPDX-License-Identifier: MIT
// Files of the browser edition: the in-memory file system that the page's
// data fills at start-up (catdb.dat). Only C stdio and the plain POSIX
// calls that Emscripten's file system answers are used: C++ streams and
// <filesystem> would more than double the size of the download.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace web {

// What is known of `name`; with `ignoreCase` a name that differs only in
// case is found too, and reported as it is spelt there.
console::FileInfo memoryInspectFile(const std::string& name, bool ignoreCase);
// Up to `length` bytes from `offset`. Throws Failure when it cannot read.
std::string memoryReadFile(const std::string& name, std::uint64_t offset, std::size_t length);
// Writes the whole file beside `name` first and renames it into place, so
// that a failure leaves the previous file as it was. Throws Failure.
void memoryReplaceFile(const std::string& name, std::string_view contents);
// Throws Failure("File not found") for a missing file.
void memoryDeleteFile(const std::string& name);

}  // namespace web
