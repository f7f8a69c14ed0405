#include "console/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <strings.h>

#include "console/failure.h"
#include "console/write_all.h"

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
    const ssize_t n = ::pread(fd, bytes.data() + got, length - got,
                              static_cast<off_t>(offset + got));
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

void diskReplaceFile(const std::string& name, std::string_view contents) {
  std::string temporary = name + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw Failure(writeFailureMessage(errno));
  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw Failure(writeFailureMessage(error));
  };
  if (::fchmod(fd, newFileMode()) != 0) fail(errno);
  if (!writeAll(fd, contents)) fail(errno);
  if (::fsync(fd) != 0 && errno != EINVAL) fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw Failure(writeFailureMessage(error));
  }
  if (::rename(temporary.c_str(), name.c_str()) != 0) {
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
