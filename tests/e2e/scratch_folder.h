// SPDX-License-Identifier: MIT
// A fresh folder per scenario: the program's current folder, a folder of
// stub commands put first on its PATH, and its TMPDIR. Removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Where the program runs and writes "order.txt" and "lpt1.txt".
  const std::filesystem::path& work() const { return work_; }
  // Stub commands; first on the program's PATH.
  const std::filesystem::path& bin() const { return bin_; }
  const std::filesystem::path& tmp() const { return tmp_; }
  // The PATH the program gets: the stubs, then the system's own folders.
  std::string path() const;

  // A shell script on the PATH.
  void addCommand(const std::string& name, std::string_view script) const;
  // A default print queue named "Fake" whose `lp` exits with `lpStatus`.
  // A successful `lp` keeps each job in jobs/ and its arguments in
  // lp-arguments.txt, both beside work/: a line a job, each argument in
  // square brackets ("[-t][Order form for Ada]").
  void addPrintQueue(int lpStatus) const;
  std::filesystem::path jobsFolder() const { return root_ / "jobs"; }
  std::filesystem::path lpArguments() const { return root_ / "lp-arguments.txt"; }

  // Puts the build's description file into work/.
  void copyDescriptionFile() const;

  // The names in work/, sorted.
  std::vector<std::string> workFiles() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path work_;
  std::filesystem::path bin_;
  std::filesystem::path tmp_;
};

// Whole-file helpers; reading a missing file gives "".
std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace e2e
