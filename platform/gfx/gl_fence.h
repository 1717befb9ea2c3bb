#pragma once
#include <epoxy/gl.h>

namespace gfx {

// Waits however long the fence takes (a 2048 x 2048 picture, a slow frame),
// then lets it go: GL_ALREADY_SIGNALED or GL_CONDITION_SATISFIED, or
// GL_WAIT_FAILED.
inline GLenum WaitForAndDelete(GLsync fence, GLbitfield flags) {
  GLenum wait = GL_TIMEOUT_EXPIRED;
  while (wait == GL_TIMEOUT_EXPIRED) wait = glClientWaitSync(fence, flags, 100000000);
  glDeleteSync(fence);
  return wait;
}

}  // namespace gfx
