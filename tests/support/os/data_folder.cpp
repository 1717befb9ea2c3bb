#include "tests/support/os/data_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

DataFolder::DataFolder(const std::string& label) : folder("data_" + label) {
  if (const char* before = std::getenv("KELVANE_DATA")) {
    // Copied into a string because the setenv below may invalidate the pointer from getenv.
    previous = before;
    hadPrevious = true;
  }
  setenv("KELVANE_DATA", folder.Path().c_str(), 1);
}

DataFolder::~DataFolder() {
  if (hadPrevious)
    setenv("KELVANE_DATA", previous.c_str(), 1);
  else
    unsetenv("KELVANE_DATA");
}

void DataFolder::Write(const std::string& file, std::string_view bytes) const {
  std::ofstream(Path() / file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void DataFolder::WriteCutCopy(const std::string& file, size_t keepBytes) const {
  std::vector<char> bytes = program_run::ReadDataFile(file);
  // The minimum keeps resize from padding a shorter file with zeros.
  bytes.resize(std::min(bytes.size(), keepBytes));
  Write(file, std::string_view(bytes.data(), bytes.size()));
}

void DataFolder::MakeFolder(const std::string& file) const { std::filesystem::create_directories(Path() / file); }

void DataFolder::WriteSparse(const std::string& file, size_t bytes) const {
  // resize_file needs an existing file, so an empty one is made first.
  Write(file, {});
  std::filesystem::resize_file(Path() / file, bytes);
}
