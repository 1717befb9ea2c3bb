#include "platform/os/embedded_resources.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/report.h"

namespace os {

extern const EmbeddedResource kEmbeddedResources[];

namespace {

const EmbeddedResource* FindRow(int32_t id, const char* type) {
  for (const EmbeddedResource* row = kEmbeddedResources; row->type; ++row) {
    if (row->id == id && std::strcmp(row->type, type) == 0) return row;
  }
  return nullptr;
}

// The override folder, or null. A name that is no folder would otherwise
// quietly give the embedded assets, so it is reported (once per name).
const char* OverrideFolder() {
  const char* name = std::getenv("KELVANE_DATA");
  if (!name || !*name) return nullptr;
  struct stat info {};
  const bool exists = stat(name, &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return name;
  static std::set<std::string> reported;
  if (reported.insert(name).second) {
    Report(std::string("KELVANE_DATA=") + name + ": " + (exists ? "not a folder" : std::strerror(errno)) +
           "; the embedded assets are used");
  }
  return nullptr;
}

// Files read through the developer override stay alive until exit, as the
// embedded bytes do. A file that is there is used as it stands, even when it
// is empty or cannot be read: that asset is damaged, and its loader says so.
// None when the folder has no file of that name.
std::optional<ResourceBytes> ReadOverride(const std::string& folder, const char* file) {
  static std::map<std::string, std::vector<unsigned char>> loaded;
  static const unsigned char kNoBytes[1] = {};
  std::string path = folder + "/" + file;
  auto found = loaded.find(path);
  if (found == loaded.end()) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
    if (!f) {
      Report("cannot read " + path + ": " + std::strerror(errno));
    } else {
      unsigned char chunk[65536];
      size_t n;
      while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
      if (std::ferror(f)) {
        Report("cannot read " + path + ": " + std::strerror(errno));
        bytes.clear();
      }
      std::fclose(f);
    }
    found = loaded.emplace(path, std::move(bytes)).first;
  }
  if (found->second.empty()) return ResourceBytes{kNoBytes, 0};
  return ResourceBytes{found->second.data(), found->second.size()};
}

}  // namespace

ResourceBytes FindResource(int32_t id, const char* type) {
  if (!type) return {};
  const EmbeddedResource* row = FindRow(id, type);
  if (!row) return {};
  if (const char* folder = OverrideFolder()) {
    if (std::optional<ResourceBytes> bytes = ReadOverride(folder, row->file)) return *bytes;
  }
  if (!row->begin) return {};
  return {row->begin, static_cast<size_t>(row->end - row->begin)};
}

const char* ResourceFileName(int32_t id, const char* type) {
  const EmbeddedResource* row = type ? FindRow(id, type) : nullptr;
  return row ? row->file : nullptr;
}

}  // namespace os
