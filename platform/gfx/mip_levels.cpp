#include "platform/gfx/mip_levels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gfx {

namespace {

// The driver makes a level by drawing it with a bilinear sample of the level
// above at each texel's centre; its sampler splits a coordinate into a texel
// and a weight in 256ths of the way to the next texel, rounded to nearest
// and halves to even (an odd side of 2n + 1 texels halved to n puts every
// centre on such a half).
struct Tap {
  uint32_t first, second;
  int weight;
};

std::vector<Tap> TapsAlong(uint32_t above, uint32_t side) {
  std::vector<Tap> taps(side);
  for (uint32_t i = 0; i < side; ++i) {
    const double centre = (i + 0.5) * above / side - 0.5;  // never below 0: side <= above
    const auto fixed = static_cast<uint32_t>(std::lrint(centre * 256.0));
    const uint32_t texel = std::min(fixed >> 8, above - 1);
    taps[i] = {texel, std::min(texel + 1, above - 1), static_cast<int>(fixed & 255u)};
  }
  return taps;
}

// Its blend of two 8-bit values, rounded half up. For a level that halves
// evenly the weight is always 128, and this is the rounded-up average.
inline int Blend(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

// The rounded-up average of each of the four bytes of a and b, as Blend
// with weight 128 gives it.
inline uint32_t AverageBytes(uint32_t a, uint32_t b) { return (a | b) - (((a ^ b) & 0xFEFEFEFEu) >> 1); }

// Both sides halve evenly: every texel is the blend of its own 2 x 2 texels
// above, at weight 128 both ways.
void HalveEvenly(const ImageData& above, ImageData& level) {
  const size_t abovePitch = size_t{above.width} * 4;
  for (uint32_t y = 0; y < level.height; ++y) {
    const uint8_t* top = above.rgba.data() + 2 * y * abovePitch;
    const uint8_t* bottom = top + abovePitch;
    uint8_t* out = level.rgba.data() + size_t{y} * level.width * 4;
    for (uint32_t x = 0; x < level.width; ++x) {
      uint32_t texel[4];
      std::memcpy(texel, top + size_t{x} * 8, 8);
      std::memcpy(texel + 2, bottom + size_t{x} * 8, 8);
      const uint32_t blended = AverageBytes(AverageBytes(texel[0], texel[1]), AverageBytes(texel[2], texel[3]));
      std::memcpy(out + size_t{x} * 4, &blended, 4);
    }
  }
}

ImageData HalveOf(const ImageData& above) {
  ImageData level{std::max(above.width / 2, 1u), std::max(above.height / 2, 1u), {}};
  level.rgba.resize(size_t{level.width} * level.height * 4);
  if (above.width == level.width * 2 && above.height == level.height * 2) {
    HalveEvenly(above, level);
    return level;
  }
  const std::vector<Tap> columns = TapsAlong(above.width, level.width);
  const std::vector<Tap> rows = TapsAlong(above.height, level.height);
  const size_t abovePitch = size_t{above.width} * 4;
  uint8_t* out = level.rgba.data();
  for (const Tap& row : rows) {
    const uint8_t* top = above.rgba.data() + row.first * abovePitch;
    const uint8_t* bottom = above.rgba.data() + row.second * abovePitch;
    for (const Tap& column : columns) {
      const uint8_t* topLeft = top + size_t{column.first} * 4;
      const uint8_t* topRight = top + size_t{column.second} * 4;
      const uint8_t* bottomLeft = bottom + size_t{column.first} * 4;
      const uint8_t* bottomRight = bottom + size_t{column.second} * 4;
      for (int c = 0; c < 4; ++c) {
        const int upper = Blend(topLeft[c], topRight[c], column.weight);
        const int lower = Blend(bottomLeft[c], bottomRight[c], column.weight);
        *out++ = static_cast<uint8_t>(Blend(upper, lower, row.weight));
      }
    }
  }
  return level;
}

}  // namespace

uint32_t MipLevelCount(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

std::vector<ImageData> BuildMipLevels(const ImageData& picture) {
  std::vector<ImageData> levels;
  const uint32_t below = MipLevelCount(picture.width, picture.height) - 1;
  for (uint32_t level = 0; level < below; ++level) levels.push_back(HalveOf(levels.empty() ? picture : levels.back()));
  return levels;
}

}  // namespace gfx
