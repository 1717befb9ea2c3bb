#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// A fresh folder that stands in for the data folder (KELVANE_DATA) for the
// object's life: a file written into it replaces the built-in asset of that
// name, the others stay those built in. Make it before anything looks up a
// resource it replaces (files read through the override are kept).
class DataFolder {
 public:
  // label: part of the folder's name, to tell test programs' folders apart.
  explicit DataFolder(const std::string& label);
  // The override there was before comes back, and the folder goes.
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& Path() const { return folder; }
  void Write(const std::string& file, std::string_view bytes) const;
  // The first keepBytes bytes of data/<file> of the source tree.
  void WriteCutCopy(const std::string& file, size_t keepBytes) const;

 private:
  std::filesystem::path folder;
  std::string previous;
  bool hadPrevious = false;
};
