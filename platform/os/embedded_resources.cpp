#include "platform/os/embedded_resources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace os {

extern const EmbeddedResource kEmbeddedResources[];

namespace {

const EmbeddedResource* FindRow(int32_t id, const char* type) {
  for (const EmbeddedResource* row = kEmbeddedResources; row->type; ++row) {
    if (row->id == id && std::strcmp(row->type, type) == 0) return row;
  }
  return nullptr;
}

// Files read through the developer override stay alive until exit, as the
// embedded bytes do.
ResourceBytes ReadOverride(const std::string& folder, const char* file) {
  static std::map<std::string, std::vector<unsigned char>> loaded;
  std::string path = folder + "/" + file;
  auto found = loaded.find(path);
  if (found == loaded.end()) {
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      unsigned char chunk[65536];
      size_t n;
      while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
      std::fclose(f);
    } else {
      return {};
    }
    found = loaded.emplace(path, std::move(bytes)).first;
  }
  return {found->second.data(), found->second.size()};
}

}  // namespace

ResourceBytes FindResource(int32_t id, const char* type) {
  if (!type) return {};
  const EmbeddedResource* row = FindRow(id, type);
  if (!row) return {};
  if (const char* folder = std::getenv("KELVANE_DATA"); folder && *folder) {
    if (ResourceBytes bytes = ReadOverride(folder, row->file); bytes.data) return bytes;
  }
  if (!row->begin) return {};
  return {row->begin, static_cast<size_t>(row->end - row->begin)};
}

}  // namespace os
