#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/gfx/gl_device.h"
#include "platform/gfx/gl_device_impl.h"
#include "platform/os/quiet_stderr.h"

namespace gfx {
namespace {

// The window's context; it owns the window, and the hidden one its shared
// context is made current with.
class SdlContext : public GlContext {
 public:
  SdlContext(SDL_Window* w, SDL_GLContext c) : window(w), context(c) {}
  ~SdlContext() override {
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    // The shared context is gone by now: it goes with the device's loader thread.
    if (hiddenWindow) SDL_DestroyWindow(hiddenWindow);
    SDL_DestroyWindow(window);
  }
  bool MakeCurrent() override { return SDL_GL_MakeCurrent(window, context) == 0; }
  bool HasWindow() const override { return true; }
  void SwapWindow() override { SDL_GL_SwapWindow(window); }
  void GetDrawableSize(int* width, int* height) const override { SDL_GL_GetDrawableSize(window, width, height); }
  std::unique_ptr<GlContext> CreateShared() override;

 private:
  SDL_Window* window;
  SDL_GLContext context;
  SDL_Window* hiddenWindow = nullptr;
};

// A context sharing the window's, current on another thread with a hidden
// window of its own: a window's surface may be current on one thread only.
// Windows are made and destroyed on the main thread, so the window's
// context keeps that one.
class SdlSharedContext : public GlContext {
 public:
  SdlSharedContext(SDL_Window* w, SDL_GLContext c) : window(w), context(c) {}
  ~SdlSharedContext() override {
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
  }
  bool MakeCurrent() override { return SDL_GL_MakeCurrent(window, context) == 0; }
  bool HasWindow() const override { return false; }
  void SwapWindow() override {}
  void GetDrawableSize(int* width, int* height) const override { *width = *height = 0; }

 private:
  SDL_Window* window;
  SDL_GLContext context;
};

std::unique_ptr<GlContext> SdlContext::CreateShared() {
  if (hiddenWindow) return nullptr;  // one loader context per window
  hiddenWindow = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!hiddenWindow) return nullptr;
  MakeCurrent();
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  SDL_GLContext shared = SDL_GL_CreateContext(hiddenWindow);  // and makes it current here
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  if (shared) SDL_GL_MakeCurrent(hiddenWindow, nullptr);
  MakeCurrent();
  if (!shared) return nullptr;
  return std::make_unique<SdlSharedContext>(hiddenWindow, shared);
}

// The picture stays the caller's: SDL copies it into the window's property.
void SetIcon(SDL_Window* window, const ImageData& icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(icon.rgba.data()), static_cast<int>(icon.width), static_cast<int>(icon.height), 32,
      static_cast<int>(icon.width * 4), SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

constexpr const char* kWindowClass = "kelvane";

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + SDL_GetError();
  return false;
}

}  // namespace

std::unique_ptr<VideoSystem> VideoSystem::Open(std::string* error) {
  // The drivers tried before the one that works (or the fallback) say on
  // stderr why they could not connect; what counts is said below.
  std::optional<os::QuietStderr> quiet(std::in_place);
  // The window manager's class, whatever the executable is called (SDL reads
  // these from the environment); one the user set stays.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Fail(error, "cannot open the video system");
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing.
  quiet.reset();
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
    if (error)
      *error = std::string("no display to open a window on (video driver '") + (driver ? driver : "none") +
               "'); set DISPLAY or WAYLAND_DISPLAY, or render headless with --capture or --frames";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<VideoSystem>(new VideoSystem());
}

VideoSystem::~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool VideoSystem::GetScreenBounds(int display, int* x, int* y, int* width, int* height) const {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) return false;
  *x = bounds.x;
  *y = bounds.y;
  *width = bounds.w;
  *height = bounds.h;
  return true;
}

void VideoSystem::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

std::unique_ptr<Device> VideoSystem::CreateWindowedDevice(const WindowOptions& options, std::string* error) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Drawing goes to a back buffer of our own; the window needs colour only.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
#ifndef NDEBUG
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
#endif
  const int width = static_cast<int>(options.width);
  const int height = static_cast<int>(options.height);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (!options.fullscreen) flags |= SDL_WINDOW_BORDERLESS;
  // Full screen goes to the display the window is placed on.
  const int x = options.fullscreen ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(options.display)) : options.x;
  const int y = options.fullscreen ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(options.display)) : options.y;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (!window) {
    Fail(error, "cannot create the window");
    return nullptr;
  }
  if (options.icon) SetIcon(window, *options.icon);
  if (options.fullscreen) {
    SDL_DisplayMode mode{};
    mode.w = width;
    mode.h = height;
    mode.refresh_rate = static_cast<int>(options.refreshRate);
    if (SDL_SetWindowDisplayMode(window, &mode) != 0 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
      Fail(error, "cannot switch to full screen at " + std::to_string(width) + " x " + std::to_string(height));
      SDL_DestroyWindow(window);
      return nullptr;
    }
  }
  SDL_GLContext glContext = SDL_GL_CreateContext(window);
  if (!glContext) {
    Fail(error, "cannot create an OpenGL 3.3 core context");
    SDL_DestroyWindow(window);
    return nullptr;
  }
  auto context = std::make_unique<SdlContext>(window, glContext);
  context->MakeCurrent();
  // Refused where there is no vsync (Xvfb): the run goes on without it.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  auto device = std::make_unique<GlDevice>(std::move(context), options.width, options.height, true, options.samples);
  if (!device->Init(error)) return nullptr;
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  return device;
}

}  // namespace gfx
