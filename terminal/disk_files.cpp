// SPDX-License-Identifier: MIT
#include "terminal/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "console/failure.h"
#include "terminal/write_all.h"

namespace console {

namespace {

// The case-insensitive match of `name` among the entries of ".", if any.
std::string findIgnoringCase(const std::string& name) {
  DIR* directory = opendir(".");
  if (directory == nullptr) return {};
  std::string found;
  while (const dirent* entry = readdir(directory)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(directory);
  return found;
}

const char* readFailureMessage(int error) {
  return error == EACCES ? message::kPermissionDenied : message::kPathFileAccessError;
}

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

const char* writeFailureMessage(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return message::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return message::kPermissionDenied;
    case EIO:
      return message::kDiskNotReady;
    default:
      return message::kPathFileAccessError;
  }
}

FileInfo diskInspectFile(const std::string& name, bool ignoreCase) {
  std::string actual = name;
  struct stat status {};
  if (::stat(actual.c_str(), &status) != 0) {
    if (errno != ENOENT || !ignoreCase) {
      return FileInfo{errno == ENOENT ? FileInfo::State::Missing : FileInfo::State::Unreadable, 0,
                      name};
    }
    actual = findIgnoringCase(name);
    if (actual.empty() || ::stat(actual.c_str(), &status) != 0) {
      return FileInfo{FileInfo::State::Missing, 0, name};
    }
  }
  if (!S_ISREG(status.st_mode) || ::access(actual.c_str(), R_OK) != 0) {
    return FileInfo{FileInfo::State::Unreadable, 0, actual};
  }
  return FileInfo{FileInfo::State::Readable, static_cast<std::uint64_t>(status.st_size), actual};
}

std::string diskReadFile(const std::string& name, std::uint64_t offset, std::size_t length) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Failure(readFailureMessage(errno));
  std::string bytes(length, '\0');
  std::size_t got = 0;
  while (got < length) {
    const ssize_t n =
        ::pread(fd, bytes.data() + got, length - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw Failure(readFailureMessage(error));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

namespace {

// The file a name stands for: a symbolic link is followed, link by link,
// to the file it names (which may not exist yet). Throws on a loop.
std::string followLinks(const std::string& name) {
  constexpr int kMostLinks = 40;
  std::string path = name;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) throw Failure(writeFailureMessage(errno));
    target.resize(static_cast<std::size_t>(length));
    // A relative target is relative to the folder that holds the link.
    const std::size_t slash = path.rfind('/');
    if (!target.empty() && target.front() != '/' && slash != std::string::npos) {
      target.insert(0, path, 0, slash + 1);
    }
    path = std::move(target);
  }
  throw Failure(writeFailureMessage(ELOOP));
}

// The temporary file's pattern, beside `path` so that rename() can put it
// in place.
std::string temporaryBeside(const std::string& path) { return path + ".XXXXXX"; }

// Writes `contents` over the file itself: the way without a temporary file,
// for when none can be made beside it.
void writeInPlace(const std::string& path, std::string_view contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) throw Failure(writeFailureMessage(errno));
  if (!writeAll(fd, contents) || (::fsync(fd) != 0 && errno != EINVAL)) {
    const int error = errno;
    ::close(fd);
    throw Failure(writeFailureMessage(error));
  }
  if (::close(fd) != 0) throw Failure(writeFailureMessage(errno));
}

}  // namespace

void diskReplaceFile(const std::string& name, std::string_view contents) {
  const std::string path = followLinks(name);
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) throw Failure(writeFailureMessage(EISDIR));
    // A file the user may not write stays as it is, even where the folder
    // would let a new one take its place.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      throw Failure(writeFailureMessage(errno));
    }
    // A device, a pipe, or a file known by more than one name: a new file
    // renamed into place would not reach what the user meant.
    if (!S_ISREG(existing.st_mode) || existing.st_nlink > 1) {
      writeInPlace(path, contents);
      return;
    }
  }
  std::string temporary = temporaryBeside(path);
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    // No room for a second file beside it (a folder the user may not
    // write): the file itself is writable, so it is written as it stands.
    if (exists) {
      writeInPlace(path, contents);
      return;
    }
    throw Failure(writeFailureMessage(errno));
  }
  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw Failure(writeFailureMessage(error));
  };
  // The new file takes the old one's owner and mode. Someone else's file
  // cannot be given back to them once replaced: it is written in place.
  if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
      ::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
    ::close(fd);
    ::unlink(temporary.c_str());
    writeInPlace(path, contents);
    return;
  }
  const mode_t mode = exists ? static_cast<mode_t>(existing.st_mode & 07777) : newFileMode();
  if (::fchmod(fd, mode) != 0) fail(errno);
  if (!writeAll(fd, contents)) fail(errno);
  if (::fsync(fd) != 0 && errno != EINVAL) fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw Failure(writeFailureMessage(error));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw Failure(writeFailureMessage(error));
  }
}

void diskDeleteFile(const std::string& name) {
  if (::unlink(name.c_str()) == 0) return;
  switch (errno) {
    case ENOENT:
      throw Failure(message::kFileNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
      throw Failure(message::kPermissionDenied);
    default:
      throw Failure(message::kPathFileAccessError);
  }
}

}  // namespace console
