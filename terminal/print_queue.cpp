// SPDX-License-Identifier: MIT
#include "terminal/print_queue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console/failure.h"
#include "terminal/helper_process.h"
#include "terminal/leftovers.h"
#include "terminal/print_job_options.h"
#include "terminal/write_all.h"

namespace console {

namespace {

constexpr const char* kSpoolFile = "lpt1.txt";
// lpstat -d answers in one line; anything longer is not an answer.
constexpr std::size_t kAnswerCap = 4096;

// The job's temporary file, removed on every way out: by the destructor
// when the program unwinds, by a dying process's clean-up otherwise.
class JobFile {
 public:
  explicit JobFile(std::string_view bytes) {
    const char* directory = std::getenv("TMPDIR");
    path_ = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
            "/printout-XXXXXX";
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) throw Failure(message::kDeviceFault);
    leftovers::setTemporaryFile(path_.c_str());
    const bool written = writeAll(fd, bytes).complete;
    if (::close(fd) != 0 || !written) {
      remove();
      throw Failure(message::kDeviceFault);
    }
  }
  ~JobFile() { remove(); }
  JobFile(const JobFile&) = delete;
  JobFile& operator=(const JobFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  void remove() noexcept {
    leftovers::setTemporaryFile(nullptr);
    ::unlink(path_.c_str());
  }
};

// A helper that did not finish in time, or that the user gave up on, is a
// printer that does not answer.
[[noreturn]] void failFor(const HelperResult& result) {
  const bool notAnswering =
      result.end == HelperResult::End::TimedOut || result.end == HelperResult::End::Cancelled;
  throw Failure(notAnswering ? message::kDeviceTimeout : message::kDeviceFault);
}

// Appends to lpt1.txt, which must be a plain file: a pipe or a device there
// is refused at once rather than waited on. A job that cannot be written
// whole is cut off again, so the file never ends in part of one (and a file
// made for it goes again).
void appendToSpoolFile(std::string_view bytes) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  bool created = false;
  int fd = ::open(kSpoolFile, kFlags);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(kSpoolFile, kFlags | O_CREAT | O_EXCL, 0666);
    created = fd >= 0;
  }
  if (fd < 0) throw Failure(message::kDeviceFault);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw Failure(message::kDeviceFault);
  }
  if (!writeAll(fd, bytes).complete) {
    if (created) {
      ::unlink(kSpoolFile);
    } else {
      const int ignored = ::ftruncate(fd, status.st_size);
      static_cast<void>(ignored);
    }
    ::close(fd);
    throw Failure(message::kDeviceFault);
  }
  if (::close(fd) != 0) throw Failure(message::kDeviceFault);
}

void submitToQueue(std::string_view bytes, std::string_view title, HelperWatch* watch) {
  // lp may exit before it has read a pipe, so the job travels as a file.
  const JobFile job(bytes);
  HelperRun run;
  run.arguments = lpCommand(title, job.path());
  run.timeLimit = lpTimeLimit();
  run.watch = watch;
  const HelperResult result = runHelper(run);
  if (result.end != HelperResult::End::Exited || result.status != 0) failFor(result);
}

}  // namespace

std::chrono::milliseconds lpTimeLimit() {
  return timeLimitSetting(std::getenv("LP_TIMEOUT"), std::chrono::seconds(30));
}

std::chrono::milliseconds lpstatTimeLimit() {
  return timeLimitSetting(std::getenv("LPSTAT_TIMEOUT"), std::chrono::seconds(5));
}

std::optional<std::string> parseDefaultDestination(std::string_view lpstatOutput) {
  constexpr std::string_view kPrefix = "system default destination: ";
  const auto at = lpstatOutput.find(kPrefix);
  if (at == std::string_view::npos) return std::nullopt;
  auto rest = lpstatOutput.substr(at + kPrefix.size());
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}

void submitPrintJob(std::string_view bytes, std::string_view title, HelperWatch* watch) {
  HelperRun query;
  query.arguments = {"lpstat", "-d"};
  query.timeLimit = lpstatTimeLimit();
  query.captureOutput = true;
  query.outputCap = kAnswerCap;
  query.watch = watch;
  const HelperResult answer = runHelper(query);
  switch (answer.end) {
    case HelperResult::End::TimedOut:
    case HelperResult::End::Cancelled:
    case HelperResult::End::TooMuchOutput:
      failFor(answer);
    case HelperResult::End::Exited:
      // lpstat exits 0 even when there is no destination: only its words tell.
      if (parseDefaultDestination(answer.output)) {
        submitToQueue(bytes, title, watch);
        return;
      }
      break;
    case HelperResult::End::NotStarted:
    case HelperResult::End::Killed:
      break;  // no print system to ask
  }
  appendToSpoolFile(bytes);
}

}  // namespace console
