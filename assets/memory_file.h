#pragma once
#include <cstdint>

// The soundtrack as a file in memory: the file operations the decoder reads
// it through. The bytes are the embedded resource; they are never copied or
// freed.
struct MemoryFile {
  int32_t size;                // bytes
  int32_t position;            // bytes from the start, always 0..size
  const unsigned char* data;   // first byte
};

// The bytes the next opened memory file shows; set before the stream is
// opened.
struct MusicData {
  const unsigned char* data = nullptr;
  int32_t size = 0;
};
extern MusicData currentMusicData;

// A new MemoryFile over the current music data, at position 0. The name is
// what the decoder was given; the current music data is what counts.
void* MemoryFileOpen(const char* name);
void MemoryFileClose(void* handle);
// Copies count bytes, fewer at the end (down to 0); gives how many.
int32_t MemoryFileRead(void* buffer, int32_t count, void* handle);
// mode 0: offset from the start, 1: from the position, 2: from the end; any
// other mode leaves the position. The result is limited to 0..size and given.
int32_t MemoryFileSeek(void* handle, int32_t offset, int32_t mode);
int32_t MemoryFileTell(void* handle);
