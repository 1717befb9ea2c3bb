/*
 * Finds, reads and compiles the effect files of the source tree for shader tests. Each path starts
 * from KV_SOURCE_DIR, and problems are recorded as test failures while the caller still gets a
 * fallback value to handle.
 */
#include "tests/support/shaders/data_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace shadertest {

std::string DataFolder() {
  const char* root = std::getenv("KV_SOURCE_DIR");
  if (!root) {
    // ADD_FAILURE does not leave the function, so a path relative to the working directory is
    // returned and the caller carries on.
    ADD_FAILURE() << "KV_SOURCE_DIR is not set (run the tests through ctest)";
    return "data";
  }
  return std::string(root) + "/data";
}

std::string ReadDataFile(std::string_view name) {
  const std::string path = DataFolder() + "/" + std::string(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> DataFileNames(std::string_view extension) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error code, a folder that cannot be opened gives an empty range instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder(), error))
    if (entry.is_regular_file() && entry.path().extension() == extension) names.push_back(entry.path().filename());
  // Directory order is unspecified; sorting makes runs repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<gfx::Effect> LoadDataEffect(gfx::Device& device, std::string_view name) {
  const std::string source = ReadDataFile(name);
  // An unreadable file has already been reported by ReadDataFile, so no second failure is added.
  if (source.empty()) return nullptr;
  std::shared_ptr<gfx::Effect> effect = device.CreateEffect(source, name);
  if (!effect) ADD_FAILURE() << name << " does not compile (the reason is on stderr)";
  return effect;
}

}  // namespace shadertest
