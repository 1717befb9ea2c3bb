#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/app/program_run.h"

// A fresh folder that stands in for the data folder (KELVANE_DATA) for the
// object's life: a file written into it replaces the built-in asset of that
// name, the others stay those built in. Make it before anything looks up a
// resource it replaces (files read through the override are kept). When it
// goes, the override there was before comes back.
class DataFolder {
 public:
  // label: part of the folder's name.
  explicit DataFolder(const std::string& label);
  ~DataFolder();

  std::filesystem::path Path() const { return folder.Path(); }
  void Write(const std::string& file, std::string_view bytes) const;
  // The first keepBytes bytes of data/<file> of the source tree.
  void WriteCutCopy(const std::string& file, size_t keepBytes) const;
  // A folder in place of the file.
  void MakeFolder(const std::string& file) const;
  // A file of that many zero bytes, sparse, so a huge one costs no disk.
  void WriteSparse(const std::string& file, size_t bytes) const;

 private:
  program_run::TempFolder folder;
  std::string previous;
  bool hadPrevious = false;
};
