/*
 * Reads framebuffer pixels back without stalling the drawing that asked for them. Request has GL
 * copy into a pixel buffer and sets a fence behind the copy; Collect waits on the oldest fence,
 * then maps that buffer. The two share a ring, in which oldest and pending pick the slot.
 */
#include "platform/gfx/gl_readback_ring.h"

#include <cstring>

#include "platform/gfx/gl_fence.h"

namespace gfx {

bool GlReadbackRing::Request(GLuint framebuffer, GLuint current, uint32_t width, uint32_t height) {
  if (pending == kReads) return false;
  // With oldest 2 and pending 2 the next free slot is (2 + 2) % 3 = 1.
  Read& r = reads[(oldest + pending) % kReads];
  if (!r.buffer) {
    glGenBuffers(1, &r.buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(size_t{width} * height * 4), nullptr,
                 GL_STREAM_READ);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // With a pack buffer bound, the null pointer means offset 0 in it, so the call need not wait for
  // the pixels.
  glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, current);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  r.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  ++pending;
  return true;
}

bool GlReadbackRing::Collect(uint8_t* rgba, size_t size) {
  if (pending == 0 || !rgba) return false;
  Read& r = reads[oldest];
  // The flush bit gets the fence to the GPU; left unsubmitted, it might never signal.
  const GLenum wait = WaitForAndDelete(r.fence, GL_SYNC_FLUSH_COMMANDS_BIT);
  r.fence = nullptr;
  oldest = (oldest + 1) % kReads;
  --pending;
  if (wait == GL_WAIT_FAILED) return false;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
  const void* pixels = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
  if (pixels) std::memcpy(rgba, pixels, size);
  glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  return pixels != nullptr;
}

void GlReadbackRing::Release() {
  for (Read& r : reads) {
    if (r.fence) glDeleteSync(r.fence);
    if (r.buffer) glDeleteBuffers(1, &r.buffer);
    r = {};
  }
  pending = 0;
}

}  // namespace gfx
