#pragma once
#include <cstddef>
#include <cstdint>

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
};

// Finds a resource by id and type. With KELVANE_DATA set to a folder, the
// file of the same name is read from there instead (once, kept for the
// process's life), so assets can be tried without rebuilding; a file that is
// there is used as it stands, so an empty one gives a non-null data with
// size 0. Gives {nullptr, 0} when there is no such resource.
ResourceBytes FindResource(int32_t id, const char* type);

// The resource's file name in the data folder ("soundtrack.mp3"), for
// messages; null when there is no such resource.
const char* ResourceFileName(int32_t id, const char* type);

}  // namespace os
