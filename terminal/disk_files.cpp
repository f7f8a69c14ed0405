// SPDX-License-Identifier: MIT
#include "terminal/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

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
  // Non-blocking, so that a pipe put in place of the file is refused at
  // once rather than waited on, as anything but a plain file is.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw Failure(readFailureMessage(errno));
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw Failure(readFailureMessage(EISDIR));
  }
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

// Closes the descriptor on every way out.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return fd_; }
  // Closes it now, to hear of a late write error. False on one.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` names the very file `opened` describes.
bool names(const std::string& path, const struct stat& opened) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && sameFile(status, opened);
}

// Where the file opened as `name` is: `name` itself unless it is a link,
// else the path the kernel reached. "" when that cannot be told.
std::string pathOfOpened(int fd, const std::string& name, const struct stat& opened) {
  struct stat status {};
  if (::lstat(name.c_str(), &status) == 0 && !S_ISLNK(status.st_mode)) {
    return sameFile(status, opened) ? name : std::string();
  }
  std::string path(static_cast<std::size_t>(PATH_MAX), '\0');
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
  if (length > 0) {
    path.resize(static_cast<std::size_t>(length));
    if (names(path, opened)) return path;
  }
  // Without /proc: the same resolution, checked against what was opened.
  char resolved[PATH_MAX];
  if (::realpath(name.c_str(), resolved) != nullptr && names(resolved, opened)) return resolved;
  return {};
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// After a rename the folder holds the new name only in memory until it is
// synced too.
void syncFolder(const std::string& path) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  const int error = errno;
  ::close(fd);
  if (!synced) throw Failure(writeFailureMessage(error));
}

// Writes `contents` over the open file itself: the way without a temporary
// file, for when none can be made beside it.
void writeInPlace(OpenFile& file, std::string_view contents) {
  if (::ftruncate(file.get(), 0) != 0) throw Failure(writeFailureMessage(errno));
  if (const WriteOutcome outcome = writeAll(file.get(), contents); !outcome.complete) {
    throw Failure(writeFailureMessage(outcome.error));
  }
  if (::fsync(file.get()) != 0) throw Failure(writeFailureMessage(errno));
  if (!file.close()) throw Failure(writeFailureMessage(errno));
}

constexpr int kOpenFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Opens the name as given, so that the kernel follows any link under its
// own rules (in a sticky folder open to all, it follows no link another
// user planted there). Non-blocking, so that a pipe or a device is never
// waited on. `created`: this call made the file.
int openAsGiven(const std::string& name, bool& created) {
  created = false;
  int fd = ::open(name.c_str(), kOpenFlags);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(name.c_str(), kOpenFlags | O_CREAT, 0666);
    created = fd >= 0;
  }
  if (fd < 0) throw Failure(writeFailureMessage(errno));
  return fd;
}

// Writes the new contents into a temporary file beside `path` and renames
// it over `path`. False, having changed nothing, where no temporary file
// can be made there or the owner cannot be kept.
bool replaceBeside(const std::string& path, const struct stat& existing, bool keepMode,
                   std::string_view contents) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  OpenFile file(fd);
  auto fail = [&](int error) {
    ::unlink(temporary.c_str());
    throw Failure(writeFailureMessage(error));
  };
  // The new file takes the old one's owner and mode. Someone else's file
  // cannot be given back to them once replaced: it is written in place.
  if ((existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
      ::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  const mode_t mode = keepMode ? static_cast<mode_t>(existing.st_mode & 07777) : newFileMode();
  if (::fchmod(fd, mode) != 0) fail(errno);
  if (const WriteOutcome outcome = writeAll(fd, contents); !outcome.complete) fail(outcome.error);
  if (::fsync(fd) != 0 && errno != EINVAL) fail(errno);
  if (!file.close()) fail(errno);
  // The name must still stand for the file that was opened: nothing is
  // put in place of a file that has since been swapped for another.
  if (!names(path, existing)) fail(ENOENT);
  if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno);
  syncFolder(path);
  return true;
}

}  // namespace

void diskReplaceFile(const std::string& name, std::string_view contents) {
  bool created = false;
  OpenFile file(openAsGiven(name, created));
  struct stat existing {};
  if (::fstat(file.get(), &existing) != 0) throw Failure(writeFailureMessage(errno));
  // A pipe, a device or anything else but a file: refused at once, as a
  // folder is.
  if (!S_ISREG(existing.st_mode)) throw Failure(writeFailureMessage(EISDIR));
  const std::string path = pathOfOpened(file.get(), name, existing);
  try {
    // A file known by more than one name (or by none we can find): a new
    // file renamed into place would not reach what the user meant.
    if (path.empty() || existing.st_nlink > 1 ||
        !replaceBeside(path, existing, /*keepMode=*/!created, contents)) {
      // No room for a second file beside it (a folder the user may not
      // write): the file itself is writable, so it is written as it stands.
      writeInPlace(file, contents);
    }
  } catch (const Failure&) {
    // A file this save made for itself goes again.
    if (created && !path.empty() && names(path, existing)) ::unlink(path.c_str());
    throw;
  }
}

bool diskCreateFile(const std::string& name, std::string_view contents) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw Failure(writeFailureMessage(errno));
  }
  OpenFile file(fd);
  const WriteOutcome outcome = writeAll(fd, contents);
  if (!outcome.complete || (::fsync(fd) != 0 && errno != EINVAL) || !file.close()) {
    const int error = outcome.complete ? errno : outcome.error;
    ::unlink(name.c_str());
    throw Failure(writeFailureMessage(error));
  }
  syncFolder(name);
  return true;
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
