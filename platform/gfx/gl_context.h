#pragma once
#include <memory>
#include <string>

namespace gfx {

// The OpenGL context a device draws with: an EGL context without a window,
// or an SDL window's context. Made current on creation.
class GlContext {
 public:
  virtual ~GlContext() = default;
  // False when the system refuses.
  virtual bool MakeCurrent() = 0;
  // False for the headless context: nothing to show.
  virtual bool HasWindow() const = 0;
  virtual void SwapWindow() = 0;
  virtual void GetDrawableSize(int* width, int* height) const = 0;
  // A context sharing this one's objects, for another thread to make
  // current; not current anywhere yet (this one is current again). None
  // where that is not offered. Main thread only.
  virtual std::unique_ptr<GlContext> CreateShared() { return nullptr; }
};

// OpenGL 3.3 core or later on Mesa's surfaceless platform; none with the reason.
std::unique_ptr<GlContext> CreateHeadlessContext(std::string* error);

}  // namespace gfx
