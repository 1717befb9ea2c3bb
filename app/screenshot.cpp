#include "app/screenshot.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/output_paths.h"
#include "platform/formats/png_encoder.h"
#include "platform/os/report.h"
#include "render/device_context.h"

std::string WriteScreenshot(const std::string& folder, float time) {
  std::vector<uint8_t> rgba;
  if (!DeviceReadBackBuffer(rgba)) {
    os::Report("cannot read the picture back for a screenshot");
    return "cannot read the picture back";
  }
  const gfx::Device& device = *GetDevice();
  const uint32_t width = device.BackBufferWidth(), height = device.BackBufferHeight();
  // Opaque, as the screen shows it: the alpha is the drawing's own business.
  const size_t pixels = size_t{width} * height;
  std::vector<uint8_t> rgb(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) std::copy_n(&rgba[i * 4], 3, &rgb[i * 3]);
  char name[64];
  std::snprintf(name, sizeof name, "/shot_%07.3f.png", time);
  const std::string path = folder + name;
  // Written under another name first: whoever watches the folder never
  // sees half a picture.
  const std::string part = path + ".part";
  std::error_code error;
  bool written = formats::WritePngFile(part, rgb.data(), width, height, formats::PngChannels::Rgb);
  if (written) {
    std::filesystem::rename(part, path, error);
    written = !error;
  }
  if (!written) {
    std::filesystem::remove(part, error);
    const std::string why = "cannot write " + path + (DiskFull(path) ? ": the disk is full" : "");
    os::Report(why);
    return why;
  }
  std::fprintf(stderr, "wrote %s\n", path.c_str());
  return "wrote " + path;
}
