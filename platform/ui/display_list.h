#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t format = 0;       // pixel format code of the platform
  uint32_t refreshRate = 0;  // Hz; 0 when the driver does not know
};

struct DisplayInfo {
  std::string name;
  DisplayMode desktop;
  std::vector<DisplayMode> modes;
};

// What the display-mode enumeration asks of the machine; tests hand in
// displays of their own.
class DisplaySource {
 public:
  virtual ~DisplaySource() = default;
  virtual std::string DriverName() const = 0;
  virtual std::vector<DisplayInfo> Displays() const = 0;
  // Whether a full-screen picture can be shown in this pixel format.
  virtual bool CanShowFullScreen(uint32_t format) const = 0;
};

// The displays of SDL's video driver (which is started on first use).
const DisplaySource& SystemDisplays();

}  // namespace ui
