#include "platform/os/embedded_resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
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

}  // namespace

// A name that is no folder would otherwise quietly give the embedded
// assets, so it is reported (once per name).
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

namespace {

// "12.5 MB" for a message.
std::string Megabytes(size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// A file's size over the caller's bound; 0 when only known to be over it.
std::string TooLarge(size_t size, size_t largest) {
  if (!size) return "too large (over " + Megabytes(largest) + ", the most for an asset of its kind)";
  return "too large (" + Megabytes(size) + "; at most " + Megabytes(largest) + " for an asset of its kind)";
}

std::string CannotRead() { return std::string("cannot be read (") + std::strerror(errno) + ")"; }

ResourceBytes Unusable(std::string problem) {
  ResourceBytes bytes;
  bytes.problem = std::move(problem);
  return bytes;
}

// Reads a developer override file whole; its bytes are shared by every
// caller that asks while another still holds them, and freed with the last.
// None when the folder has no file of that name.
std::optional<ResourceBytes> ReadOverride(const std::string& folder, const char* file, size_t largest) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> held;
  static const unsigned char kNoBytes[1] = {};
  const std::string path = folder + "/" + file;
  const std::lock_guard<std::mutex> lock(mutex);
  std::shared_ptr<const std::vector<unsigned char>> bytes = held[path].lock();
  if (!bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
    if (fd < 0) return Unusable(CannotRead());
    struct stat info {};
    std::string problem;
    if (fstat(fd, &info) != 0) {
      problem = CannotRead();
    } else if (S_ISDIR(info.st_mode)) {
      problem = "a folder, not a file";
    } else if (S_ISREG(info.st_mode) && static_cast<uintmax_t>(info.st_size) > largest) {
      problem = TooLarge(static_cast<size_t>(info.st_size), largest);
    }
    std::vector<unsigned char> read;
    if (problem.empty()) {
      unsigned char chunk[65536];
      ssize_t n = 0;
      // A pipe or device has no size to check beforehand: it is cut off
      // by what it gives past the bound.
      while (problem.empty() && (n = ::read(fd, chunk, sizeof chunk)) > 0) {
        if (read.size() + static_cast<size_t>(n) > largest) {
          problem = TooLarge(0, largest);
        } else {
          read.insert(read.end(), chunk, chunk + n);
        }
      }
      if (n < 0 && problem.empty()) problem = CannotRead();
    }
    close(fd);
    if (!problem.empty()) return Unusable(std::move(problem));
    bytes = std::make_shared<const std::vector<unsigned char>>(std::move(read));
    held[path] = bytes;
  }
  // Read before for a caller that takes more.
  if (bytes->size() > largest) return Unusable(TooLarge(bytes->size(), largest));
  ResourceBytes found;
  found.data = bytes->empty() ? kNoBytes : bytes->data();
  found.size = bytes->size();
  found.owner = std::move(bytes);
  return found;
}

}  // namespace

ResourceBytes FindResource(int32_t id, const char* type, size_t largest) {
  if (!type) return {};
  const EmbeddedResource* row = FindRow(id, type);
  if (!row) return {};
  if (const char* folder = OverrideFolder()) {
    if (std::optional<ResourceBytes> bytes = ReadOverride(folder, row->file, largest)) return *bytes;
  }
  if (!row->begin) return {};
  ResourceBytes embedded;
  embedded.data = row->begin;
  embedded.size = static_cast<size_t>(row->end - row->begin);
  return embedded;
}

const char* ResourceFileName(int32_t id, const char* type) {
  const EmbeddedResource* row = type ? FindRow(id, type) : nullptr;
  return row ? row->file : nullptr;
}

}  // namespace os
