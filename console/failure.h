// SPDX-License-Identifier: MIT
// The two ways a console operation can stop the program's flow.
#pragma once

#include <stdexcept>
#include <string>

namespace console {

// A console, printer or file operation that could not be carried out.
// Its message is the one the user sees, such as "Device fault".
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// The keyboard has gone: the terminal closed, or a test script ran out of
// keys. The program unwinds and ends without a failure report.
class InputClosed : public std::runtime_error {
 public:
  InputClosed() : std::runtime_error("input closed") {}
};

// Failure messages, as the user reads them.
namespace message {
inline constexpr const char* kDeviceTimeout = "Device timeout";
inline constexpr const char* kDeviceFault = "Device fault";
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kDiskNotReady = "Disk not ready";
inline constexpr const char* kPathFileAccessError = "Path/File access error";
inline constexpr const char* kPermissionDenied = "Permission denied";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kBadRecordNumber = "Bad record number";
inline constexpr const char* kFieldOverflow = "FIELD overflow";
}  // namespace message

}  // namespace console
