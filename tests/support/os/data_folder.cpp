#include "tests/support/os/data_folder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

DataFolder::DataFolder(const std::string& label) {
  static std::atomic<int> made{0};
  folder = std::filesystem::temp_directory_path() /
           ("kv_data_" + label + "_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (const char* before = std::getenv("KELVANE_DATA")) {
    previous = before;
    hadPrevious = true;
  }
  setenv("KELVANE_DATA", folder.c_str(), 1);
}

DataFolder::~DataFolder() {
  if (hadPrevious)
    setenv("KELVANE_DATA", previous.c_str(), 1);
  else
    unsetenv("KELVANE_DATA");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void DataFolder::Write(const std::string& file, std::string_view bytes) const {
  std::ofstream(folder / file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void DataFolder::WriteCutCopy(const std::string& file, size_t keepBytes) const {
  const char* root = std::getenv("KV_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/data/" + file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes.resize(std::min(bytes.size(), keepBytes));
  Write(file, std::string_view(bytes.data(), bytes.size()));
}
