#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/display_list.h"

// Displays made up by a test. Format codes are arbitrary numbers; every
// format can be shown full screen unless listed in unusable.
class FakeDisplays : public ui::DisplaySource {
 public:
  static constexpr uint32_t kTrueColour = 32;
  static constexpr uint32_t kHighColour = 16;

  // Appends a display whose desktop is width x height in true colour.
  ui::DisplayInfo& Add(std::string name, uint32_t width, uint32_t height) {
    ui::DisplayInfo display;
    display.name = std::move(name);
    display.desktop = {width, height, kTrueColour, 60};
    displays.push_back(std::move(display));
    return displays.back();
  }

  std::string DriverName() const override { return driver; }
  std::vector<ui::DisplayInfo> Displays() const override { return displays; }
  bool CanShowFullScreen(uint32_t format) const override {
    return std::find(unusable.begin(), unusable.end(), format) == unusable.end();
  }

  std::string driver = "x11";
  std::vector<ui::DisplayInfo> displays;
  std::vector<uint32_t> unusable;
};

// Modes at 60 Hz in true colour.
inline std::vector<ui::DisplayMode> Modes(std::initializer_list<std::pair<uint32_t, uint32_t>> sizes) {
  std::vector<ui::DisplayMode> modes;
  for (const auto& [width, height] : sizes) modes.push_back({width, height, FakeDisplays::kTrueColour, 60});
  return modes;
}
