#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace os {

// One row of the table the build generates from data/resources.txt.
struct EmbeddedResource {
  int32_t id;
  const char* type;   // "RCDATA", "MUSIC", "BITMAP", "ICON"
  const char* file;   // name in the data folder
  const unsigned char* begin;  // null when the file was not there at build time
  const unsigned char* end;
};

struct ResourceBytes {
  const unsigned char* data = nullptr;
  size_t size = 0;
  // A file read through the developer override is held here, so that its
  // bytes live as long as the caller keeps this (or a copy of it).
  std::shared_ptr<const std::vector<unsigned char>> owner;
  // Why a file that is there gives no bytes: a folder, an unreadable file,
  // or one larger than the caller takes. Empty otherwise.
  std::string problem;
};

// Finds a resource by id and type. With KELVANE_DATA set to a folder, the
// file of the same name is read from there instead (once while anybody holds
// its bytes), so assets can be tried without rebuilding. A file that is there
// is used as it stands: an empty one gives a non-null data with size 0, and
// one that cannot be used gives a null data and says why in problem; a file
// larger than `largest` is refused before it is read. Gives {nullptr, 0} with
// no problem when there is no such resource.
ResourceBytes FindResource(int32_t id, const char* type, size_t largest = SIZE_MAX);

// The developer's data folder (KELVANE_DATA) when it names a folder; null
// otherwise.
const char* OverrideFolder();

// The resource's file name in the data folder ("soundtrack.mp3"), for
// messages; null when there is no such resource.
const char* ResourceFileName(int32_t id, const char* type);

}  // namespace os
