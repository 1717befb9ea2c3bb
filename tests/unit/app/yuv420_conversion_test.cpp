// The capture's colour conversion: every byte of the planes as a plain
// per-pixel reference computes them.
#include "app/yuv420_conversion.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

namespace {

// yuv420p planes of RGBA pixels, limited-range BT.601, each chroma sample
// from its 2 x 2 pixels, one pixel at a time.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& rgba, uint32_t w, uint32_t h) {
  std::vector<uint8_t> out;
  auto at = [&](uint32_t x, uint32_t y, int c) { return int{rgba[(size_t{y} * w + x) * 4 + c]}; };
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      out.push_back(static_cast<uint8_t>(((66 * at(x, y, 0) + 129 * at(x, y, 1) + 25 * at(x, y, 2) + 128) >> 8) + 16));
  for (int plane = 0; plane < 2; ++plane) {
    for (uint32_t cy = 0; cy < h / 2; ++cy) {
      for (uint32_t cx = 0; cx < w / 2; ++cx) {
        int c[3];
        for (int k = 0; k < 3; ++k)
          c[k] = (at(2 * cx, 2 * cy, k) + at(2 * cx + 1, 2 * cy, k) + at(2 * cx, 2 * cy + 1, k) +
                  at(2 * cx + 1, 2 * cy + 1, k) + 2) >> 2;
        const int v = plane == 0 ? -38 * c[0] - 74 * c[1] + 112 * c[2] + 128 : 112 * c[0] - 94 * c[1] - 18 * c[2] + 128;
        out.push_back(static_cast<uint8_t>((v >> 8) + 128));
      }
    }
  }
  return out;
}

// Random bytes (alpha too, which the conversion must ignore), with the
// first row pair in 2 x 2 blocks of the colours at the ends of the range,
// where a sum or shift that overflows its lane shows.
std::vector<uint8_t> Picture(uint32_t w, uint32_t h) {
  std::mt19937 random(w * 1000 + h);
  std::vector<uint8_t> rgba(size_t{w} * h * 4);
  for (uint8_t& byte : rgba) byte = static_cast<uint8_t>(random());
  const uint32_t extremes[] = {0xFFFFFFFF, 0x00000000, 0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0x00FFFFFF, 0xFFFF00FF};
  for (uint32_t y = 0; y < 2; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t colour = extremes[(x / 2) % std::size(extremes)];
      for (int c = 0; c < 4; ++c) rgba[(size_t{y} * w + x) * 4 + c] = static_cast<uint8_t>(colour >> (8 * c));
    }
  }
  return rgba;
}

TEST(Yuv420Conversion, MatchesThePerPixelReference) {
  struct Case {
    uint32_t width, height;
  };
  // Widths that leave vector loops a remainder, and the smallest picture.
  const Case cases[] = {{2, 2}, {38, 6}, {64, 32}, {130, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const std::vector<uint8_t> rgba = Picture(c.width, c.height);
    const std::vector<uint8_t> expected = Reference(rgba, c.width, c.height);
    ASSERT_EQ(expected.size(), Yuv420Size(c.width, c.height));
    std::vector<uint8_t> yuv(expected.size(), 0xAA);
    ConvertToYuv420(rgba.data(), c.width, c.height, yuv.data());
    EXPECT_EQ(yuv, expected);
  }
}

TEST(Yuv420Conversion, TakesEvenSizesOnly) {
  EXPECT_TRUE(ConvertsToYuv420(1920, 1080));
  EXPECT_FALSE(ConvertsToYuv420(641, 360));
  EXPECT_FALSE(ConvertsToYuv420(640, 361));
  EXPECT_FALSE(ConvertsToYuv420(0, 0));
}

}  // namespace
