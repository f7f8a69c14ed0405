// SPDX-License-Identifier: MIT
#include "web/memory_files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "console/failure.h"

namespace web {

using console::Failure;
using console::FileInfo;
namespace message = console::message;

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

// The entry beside `name` whose name differs from it only in case, or "".
std::string findIgnoringCase(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(folder.c_str()));
  if (!directory) return {};
  while (const dirent* entry = readdir(directory.get())) {
    if (strcasecmp(entry->d_name, leaf.c_str()) == 0) {
      return slash == std::string::npos ? std::string(entry->d_name) : folder + entry->d_name;
    }
  }
  return {};
}

}  // namespace

FileInfo memoryInspectFile(const std::string& name, bool ignoreCase) {
  std::string actual = name;
  struct stat status {};
  if (::stat(actual.c_str(), &status) != 0) {
    if (ignoreCase) actual = findIgnoringCase(name);
    if (actual.empty() || ::stat(actual.c_str(), &status) != 0) {
      return FileInfo{FileInfo::State::Missing, 0, name};
    }
  }
  if (!S_ISREG(status.st_mode)) return FileInfo{FileInfo::State::Unreadable, 0, actual};
  return FileInfo{FileInfo::State::Readable, static_cast<std::uint64_t>(status.st_size), actual};
}

std::string memoryReadFile(const std::string& name, std::uint64_t offset, std::size_t length) {
  const FileHandle file(std::fopen(name.c_str(), "rb"));
  if (!file) throw Failure(message::kPathFileAccessError);
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) throw Failure(message::kPathFileAccessError);
  // Nothing lies past the end; fseek() could not even reach an offset that
  // does not fit its long.
  if (offset >= static_cast<std::uint64_t>(status.st_size)) return {};
  if (std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0) {
    throw Failure(message::kPathFileAccessError);
  }
  std::string bytes(length, '\0');
  const std::size_t count = std::fread(bytes.data(), 1, length, file.get());
  if (std::ferror(file.get()) != 0) throw Failure(message::kPathFileAccessError);
  bytes.resize(count);
  return bytes;
}

void memoryReplaceFile(const std::string& name, std::string_view contents) {
  const std::string temporary = name + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) throw Failure(message::kPathFileAccessError);
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    throw Failure(message::kDiskFull);
  }
  if (std::rename(temporary.c_str(), name.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw Failure(message::kPathFileAccessError);
  }
}

void memoryDeleteFile(const std::string& name) {
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0) throw Failure(message::kFileNotFound);
  if (std::remove(name.c_str()) != 0) throw Failure(message::kPathFileAccessError);
}

}  // namespace web
