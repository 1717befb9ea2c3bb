/*
 * Answers questions about the machine's displays through SDL, behind the DisplaySource interface.
 * The queries that need the video driver start it first and give an empty result if that fails,
 * while the pixel format test works on the code alone. The one shared object holds no data, so
 * each call asks SDL afresh.
 */
#include "platform/ui/display_list.h"

#include <SDL.h>

#include "platform/ui/video.h"

namespace ui {

namespace {

// Negative values become 0, since a plain cast to unsigned would turn -1 into 4294967295.
DisplayMode FromSdl(const SDL_DisplayMode& mode) {
  DisplayMode out;
  out.width = mode.w > 0 ? static_cast<uint32_t>(mode.w) : 0;
  out.height = mode.h > 0 ? static_cast<uint32_t>(mode.h) : 0;
  out.format = mode.format;
  out.refreshRate = mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 0;
  return out;
}

class SdlDisplays : public DisplaySource {
 public:
  std::string DriverName() const override {
    if (!EnsureVideoStarted()) return {};
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
  }

  std::vector<DisplayInfo> Displays() const override {
    std::vector<DisplayInfo> displays;
    if (!EnsureVideoStarted()) return displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int d = 0; d < count; ++d) {
      DisplayInfo info;
      const char* name = SDL_GetDisplayName(d);
      info.name = name ? name : "";
      SDL_DisplayMode mode;
      if (SDL_GetDesktopDisplayMode(d, &mode) == 0) info.desktop = FromSdl(mode);
      const int modeCount = SDL_GetNumDisplayModes(d);
      for (int m = 0; m < modeCount; ++m) {
        if (SDL_GetDisplayMode(d, m, &mode) == 0) info.modes.push_back(FromSdl(mode));
      }
      displays.push_back(std::move(info));
    }
    return displays;
  }

  // The presentation's contexts are made in true colour; palette and
  // high-colour modes would not match them.
  bool CanShowFullScreen(uint32_t format) const override {
    // FOURCC codes are ruled out first because their bits do not hold a depth. A 16-bit RGB565
    // mode fails the last test.
    return !SDL_ISPIXELFORMAT_FOURCC(format) && !SDL_ISPIXELFORMAT_INDEXED(format) &&
           SDL_BITSPERPIXEL(format) >= 24;
  }
};

}  // namespace

const DisplaySource& SystemDisplays() {
  static const SdlDisplays displays;
  return displays;
}

}  // namespace ui
