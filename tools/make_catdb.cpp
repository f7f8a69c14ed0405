// SPDX-License-Identifier: MIT
// make_catdb SOURCE OUTPUT
//
// Builds the catalogue's description file from its readable source (see
// data/catdb.txt). A source that does not fit the record layout is refused
// with every fault listed; nothing is ever cut short to make it fit.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "tools/catdb_source.h"

namespace {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

// The file is written beside its final place and then renamed over it, so
// a build that fails half way never leaves a short description file that
// the catalogue would go on to show. Returns "" on success, else what went
// wrong.
std::string writeWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  std::error_code ignored;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, ignored);
      return "cannot write " + temporary.string();
    }
  }
  std::error_code renameError;
  std::filesystem::rename(temporary, path, renameError);
  if (renameError) {
    std::filesystem::remove(temporary, ignored);
    return "cannot rename " + temporary.string() + ": " + renameError.message();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_catdb SOURCE OUTPUT\n";
    return 2;
  }
  const std::filesystem::path sourcePath = argv[1];
  const std::filesystem::path outputPath = argv[2];

  const std::optional<std::string> source = readWholeFile(sourcePath);
  if (!source) {
    std::cerr << "make_catdb: cannot read " << sourcePath.string() << '\n';
    return 1;
  }

  const catdb::ParsedSource parsed = catdb::parseSource(*source);
  if (!parsed.errors.empty()) {
    for (const catdb::SourceError& error : parsed.errors) {
      std::cerr << catdb::describe(error, sourcePath.string()) << '\n';
    }
    std::cerr << "make_catdb: " << outputPath.string() << " not written\n";
    return 1;
  }

  const std::string writeError = writeWholeFile(outputPath, catdb::encodeRecords(parsed.records));
  if (!writeError.empty()) {
    std::cerr << "make_catdb: " << writeError << '\n';
    return 1;
  }
  return 0;
}
