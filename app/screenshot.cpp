/*
 * Reads the back buffer, encodes it as a PNG and returns a message for the user on success and
 * failure alike.
 */
#include "app/screenshot.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/frame_writer.h"
#include "platform/os/report.h"
#include "render/device_context.h"

std::string WriteScreenshot(const std::string& folder, float time) {
  std::vector<uint8_t> rgba;
  if (!DeviceReadBackBuffer(rgba)) {
    os::Report("cannot read the picture back for a screenshot");
    return "cannot read the picture back";
  }
  const gfx::Device& device = *GetDevice();
  char name[64];
  // The width of 7 includes the point and decimals, so 45.25 gives 045.250.
  std::snprintf(name, sizeof name, "/shot_%07.3f.png", time);
  const std::string path = folder + name;
  std::vector<uint8_t> rgb;
  if (!WriteOpaquePng(path, rgba, device.BackBufferWidth(), device.BackBufferHeight(), rgb)) {
    return "cannot write " + path;
  }
  return "wrote " + path;
}
