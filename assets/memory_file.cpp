/*
 * Serves a block of memory through file-style calls. Opening copies the current pointer and size
 * into a new handle, so later changes to currentMusicData do not reach it; closing frees the
 * handle, not the bytes.
 */
#include "assets/memory_file.h"

#include <algorithm>
#include <cstring>

MusicData currentMusicData;

void* MemoryFileOpen(const char* /*name*/) {
  return new MemoryFile{currentMusicData.size, 0, currentMusicData.data};
}

void MemoryFileClose(void* handle) { delete static_cast<MemoryFile*>(handle); }

int32_t MemoryFileRead(void* buffer, int32_t count, void* handle) {
  auto* file = static_cast<MemoryFile*>(handle);
  // A negative count reads nothing; the sum is taken wide so a huge count
  // cannot wrap around.
  int32_t n = std::max(count, 0);
  // With size 100 and position 90, a count of 20 is cut to 10; at position 100 it becomes 0.
  if (int64_t{file->position} + n >= file->size) n = file->size - file->position;
  if (n > 0) std::memcpy(buffer, file->data + file->position, static_cast<size_t>(n));
  file->position += n;
  return n;
}

int32_t MemoryFileSeek(void* handle, int32_t offset, int32_t mode) {
  auto* file = static_cast<MemoryFile*>(handle);
  int64_t position = file->position;
  switch (mode) {
    case 0: position = offset; break;
    case 1: position = int64_t{file->position} + offset; break;
    case 2: position = int64_t{file->size} + offset; break;
    default: break;
  }
  // Clamped while still 64 bits wide, so the narrowing cannot overflow.
  file->position = static_cast<int32_t>(std::clamp<int64_t>(position, 0, file->size));
  return file->position;
}

int32_t MemoryFileTell(void* handle) { return static_cast<MemoryFile*>(handle)->position; }
