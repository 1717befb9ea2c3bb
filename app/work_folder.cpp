/*
 * Makes a uniquely named hidden folder next to a target file with mkdtemp and deletes it, contents
 * included, in the destructor.
 */
#include "app/work_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

std::unique_ptr<WorkFolder> WorkFolder::Beside(const std::string& file, std::string& error) {
  const fs::path target = fs::absolute(file);
  const std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".parts-XXXXXX")).string();
  // mkdtemp writes the final name over the X characters, so it needs a writable, null-terminated
  // copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    error = "cannot make a folder for the parts of " + file + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<WorkFolder>(new WorkFolder(name.data()));
}

WorkFolder::~WorkFolder() {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}
