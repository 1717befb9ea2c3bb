#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace gfx {

// Reads of a framebuffer that travel while drawing goes on: each is copied
// into a pixel buffer of its own behind a fence, and collected later,
// oldest first. Buffers are made on first use and kept for the next reads.
class GlReadbackRing {
 public:
  static constexpr uint32_t kReads = 3;

  // Starts a read of the framebuffer's width x height RGBA8 pixels; false
  // when kReads are pending. GL_READ_FRAMEBUFFER is then `current`.
  bool Request(GLuint framebuffer, GLuint current, uint32_t width, uint32_t height);
  // Waits for the oldest read and copies its `size` bytes out; false when
  // none is pending or the wait or the mapping failed.
  bool Collect(uint8_t* rgba, size_t size);
  // With the context current.
  void Release();

 private:
  struct Read {
    GLuint buffer = 0;
    GLsync fence = nullptr;
  };
  std::array<Read, kReads> reads{};
  uint32_t oldest = 0;
  uint32_t pending = 0;
};

}  // namespace gfx
