// SPDX-License-Identifier: MIT
#include "scratch_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace e2e {

namespace {

constexpr const char* kSystemPath = "/usr/bin:/bin";

bool onSystemPath(const std::string& command) {
  std::istringstream folders(kSystemPath);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (::access((folder + "/" + command).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  root_ = pattern;
  work_ = root_ / "work";
  bin_ = root_ / "bin";
  tmp_ = root_ / "tmp";
  std::filesystem::create_directory(work_);
  std::filesystem::create_directory(bin_);
  std::filesystem::create_directory(tmp_);
  // Printouts must land in lpt1.txt unless a scenario sets up a queue. A
  // machine with a real print system would otherwise get the test pages: an
  // lpstat that names no default destination keeps them here.
  if (onSystemPath("lpstat")) addCommand("lpstat", "exit 0\n");
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string ScratchFolder::path() const { return bin_.string() + ":" + kSystemPath; }

void ScratchFolder::addCommand(const std::string& name, std::string_view script) const {
  const std::filesystem::path file = bin_ / name;
  writeFile(file, "#!/bin/sh\n" + std::string(script));
  std::filesystem::permissions(file, std::filesystem::perms::owner_all |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec);
}

void ScratchFolder::addPrintQueue(int lpStatus) const {
  addCommand("lpstat",
             "if [ \"$1\" = -d ]; then echo 'system default destination: Fake'; fi\nexit 0\n");
  std::filesystem::create_directory(jobsFolder());
  std::string lp;
  if (lpStatus == 0) {
    // The job file is the last argument; the program deletes it once lp
    // has returned, so it is kept by copying.
    // Each argument is kept in brackets, so that one with blanks shows as one.
    lp = "for a in \"$@\"; do printf '[%s]' \"$a\"; done >> '" + lpArguments().string() +
         "'\necho >> '" + lpArguments().string() + "'\n" + "for last in \"$@\"; do :; done\n" +
         "n=$(ls '" + jobsFolder().string() + "' | wc -l)\n" + "cp \"$last\" '" +
         jobsFolder().string() + "'/job$n\n" + "exit 0\n";
  } else {
    lp = "echo 'lp: Fake is not accepting jobs' >&2\nexit " + std::to_string(lpStatus) + "\n";
  }
  addCommand("lp", lp);
}

void ScratchFolder::copyDescriptionFile() const {
  std::filesystem::copy_file(CATDB_FILE, work_ / "catdb.dat",
                             std::filesystem::copy_options::overwrite_existing);
}

std::vector<std::string> ScratchFolder::workFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(work_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace e2e
