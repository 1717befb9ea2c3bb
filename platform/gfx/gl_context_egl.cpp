/*
 * Gives the renderer OpenGL 3.3 core contexts that need no window or display server, through
 * Mesa's surfaceless EGL platform. CreateHeadlessContext opens the process-wide display on first
 * use, picks a configuration, creates a context and makes it current on the calling thread.
 * Contexts made from it with CreateShared use the same display and configuration. A count of
 * living contexts decides when the display is terminated, so neither creation nor destruction may
 * bypass it.
 */
#include <epoxy/egl.h>

#include <cstdio>
#include <string>

#include "platform/gfx/gl_context.h"

namespace gfx {
namespace {

// One EGL display for the process, terminated with the last context.
EGLDisplay display = EGL_NO_DISPLAY;
// Raised by the EglContext constructor and lowered by its destructor: with a context and one
// shared from it the count is 2, and the display outlives whichever goes first.
int displayUsers = 0;

class EglContext : public GlContext {
 public:
  EglContext(EGLContext c, EGLConfig config) : context(c), config(config) { ++displayUsers; }
  ~EglContext() override {
    // EGL only marks a context for deletion while it is current, so it is unbound first.
    if (eglGetCurrentContext() == context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    if (--displayUsers == 0) {
      eglTerminate(display);
      display = EGL_NO_DISPLAY;
    }
  }
  bool MakeCurrent() override { return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE; }
  bool HasWindow() const override { return false; }
  void SwapWindow() override {}
  void GetDrawableSize(int* width, int* height) const override { *width = *height = 0; }
  std::unique_ptr<GlContext> CreateShared() override;

 private:
  EGLContext context;
  EGLConfig config;
};

const EGLint kContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};

// Debug builds ask for a debug context for the driver's messages; a driver
// that has none (Mesa's softpipe) still gives a plain one.
EGLContext CreateContext(EGLConfig config, EGLContext share) {
#ifndef NDEBUG
  const EGLint debugAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                    EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                    EGL_CONTEXT_OPENGL_DEBUG, EGL_TRUE, EGL_NONE};
  EGLContext debug = eglCreateContext(display, config, share, debugAttributes);
  if (debug != EGL_NO_CONTEXT) return debug;
#endif
  return eglCreateContext(display, config, share, kContextAttributes);
}

std::unique_ptr<GlContext> EglContext::CreateShared() {
  // Passing this context as the share makes textures and buffers common to both; creating it
  // leaves the thread's current context alone.
  EGLContext shared = CreateContext(config, context);
  if (shared == EGL_NO_CONTEXT) return nullptr;
  return std::make_unique<EglContext>(shared, config);
}

bool Fail(std::string* error, const char* what) {
  if (error) {
    char code[16];
    // "%#x" prints at most "0x" and eight digits, which fits 16 bytes; 0x3001 is
    // EGL_NOT_INITIALIZED.
    std::snprintf(code, sizeof code, "%#x", static_cast<unsigned>(eglGetError()));
    *error = std::string("cannot create an OpenGL context without a display (EGL with Mesa is needed): ") + what +
             " (EGL error " + code + ")";
  }
  return false;
}

bool OpenDisplay(std::string* error) {
  if (display != EGL_NO_DISPLAY) return true;
  // Asked with no display, this queries the client extensions, which exist before any display is
  // opened.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    return Fail(error, "EGL has no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless)");
  EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d == EGL_NO_DISPLAY) return Fail(error, "no surfaceless EGL display");
  if (!eglInitialize(d, nullptr, nullptr)) return Fail(error, "eglInitialize failed");
  // Stored only once initialized, so a failed attempt leaves the next call free to try again.
  display = d;
  return true;
}

}  // namespace

std::unique_ptr<GlContext> CreateHeadlessContext(std::string* error) {
  if (!OpenDisplay(error)) return nullptr;
  auto fail = [&](const char* what) {
    Fail(error, what);
    // Other contexts may still be using the display; it is closed only when there are none.
    if (displayUsers == 0) {
      eglTerminate(display);
      display = EGL_NO_DISPLAY;
    }
    return nullptr;
  };
  // EGL starts each thread on OpenGL ES, and eglCreateContext follows the bound API.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind OpenGL");
  // No surface is ever made, so no surface type is asked for.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Finding no match still counts as success in EGL, hence the check of count.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
    return fail("no EGL configuration for OpenGL");
  EGLContext context = CreateContext(config, EGL_NO_CONTEXT);
  if (context == EGL_NO_CONTEXT) return fail("no OpenGL 3.3 core context");
  auto result = std::make_unique<EglContext>(context, config);
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    // Not the lambda: result already owns the context and is counted, so its destructor cleans up
    // on return.
    Fail(error, "eglMakeCurrent failed");
    return nullptr;
  }
  return result;
}

}  // namespace gfx
