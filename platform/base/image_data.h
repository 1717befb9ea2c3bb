#pragma once
#include <cstdint>
#include <vector>

namespace gfx {

// A decoded picture: RGBA8, top row first, width * height * 4 bytes.
struct ImageData {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;
};

}  // namespace gfx
