#pragma once
#include <cstdint>

namespace audio {

// The only way the decoder reaches the bytes of a stream: a file of the
// caller's own, opened by name and then read, moved in and asked for its
// position through the handle that `open` returned.
struct FileCallbacks {
  void* (*open)(const char* name);  // null when it cannot be opened
  void (*close)(void* handle);
  // Copies up to count bytes; fewer (down to 0) at the end.
  int32_t (*read)(void* buffer, int32_t count, void* handle);
  // mode 0: from the start, 1: from the current position, 2: from the end.
  // Gives the new position.
  int32_t (*seek)(void* handle, int32_t offset, int32_t mode);
  int32_t (*tell)(void* handle);
};

}  // namespace audio
