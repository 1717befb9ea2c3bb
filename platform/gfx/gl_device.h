#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/base/image_data.h"

namespace gfx {

// GL devices, headless or windowed, start with every state forced before
// every draw (Device::SetForceAllStates) when KELVANE_FORCE_STATES is set to
// anything but 0: a run whose picture then changes has a state-cache fault.

// A device on an EGL context with no window (Mesa's surfaceless platform):
// the back buffer is an off-screen target of the given size. For tests,
// captures and machines without a display.
struct HeadlessOptions {
  uint32_t width = 1280;
  uint32_t height = 720;
  // Off: produce the 0..1 clip depth in the generated vertex stage even
  // where clip control exists (the path of drivers without it), so tests
  // can check both.
  bool useClipControl = true;
  // Anti-aliasing: every target and the back buffer draw with this many
  // samples a pixel, resolved when read; 0 or 1 for one. Creation fails,
  // naming the counts the driver offers, when it does not offer this one.
  uint32_t samples = 0;
};
// None, with the reason in *error, when no context can be made.
std::unique_ptr<Device> CreateHeadlessDevice(const HeadlessOptions& options, std::string* error);

// The samples per pixel HeadlessOptions::samples and WindowOptions::samples
// may ask for: the counts the driver of the current context offers for both
// the colour and the depth storage, in ascending order; empty without
// multisampling.
std::vector<uint32_t> OfferedSampleCounts();

struct WindowOptions {
  // Window position on the desktop; may be negative (a window larger than
  // the screen is centred partly off it). Ignored in full screen.
  int x = 0;
  int y = 0;
  uint32_t width = 1280;
  uint32_t height = 720;
  bool fullscreen = false;
  uint32_t refreshRate = 60;  // requested in full screen
  bool vsync = false;
  int display = 0;            // the screen it opens on, 0 being the first
  std::string title;
  const ImageData* icon = nullptr;  // none: the window manager's own
  uint32_t samples = 0;            // as HeadlessOptions::samples
};

// The video system of the desktop (SDL2): open while windows are made and
// used. Opening fails, with the reason, when there is no display to show a
// window on.
class VideoSystem {
 public:
  static std::unique_ptr<VideoSystem> Open(std::string* error);
  ~VideoSystem();
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;

  // Position and size of a screen's desktop in pixels; false when there is
  // no such screen.
  bool GetScreenBounds(int display, int* x, int* y, int* width, int* height) const;
  // A borderless window of the given size (or full screen at that mode),
  // with a device whose back buffer has the same size. None, with the
  // reason, when the window or the context cannot be made.
  std::unique_ptr<Device> CreateWindowedDevice(const WindowOptions& options, std::string* error);
  void ShowCursor(bool show);

 private:
  VideoSystem() = default;
};

}  // namespace gfx
