// The capture's colour conversion: every byte of the planes as a plain
// per-pixel reference computes them.
#include "app/yuv420_conversion.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

namespace {

// A matrix's rows scaled by 256, as integers.
struct Matrix {
  int y[3], u[3], v[3];
};
constexpr Matrix kBt601 = {{66, 129, 25}, {-38, -74, 112}, {112, -94, -18}};
constexpr Matrix kBt709 = {{47, 157, 16}, {-26, -87, 112}, {112, -102, -10}};

// yuv420p planes of RGBA pixels, limited range, each chroma sample from its
// 2 x 2 pixels, one pixel at a time.
std::vector<uint8_t> Reference(const std::vector<uint8_t>& rgba, uint32_t w, uint32_t h, const Matrix& m) {
  std::vector<uint8_t> out;
  auto at = [&](uint32_t x, uint32_t y, int c) { return int{rgba[(size_t{y} * w + x) * 4 + c]}; };
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      out.push_back(static_cast<uint8_t>(
          ((m.y[0] * at(x, y, 0) + m.y[1] * at(x, y, 1) + m.y[2] * at(x, y, 2) + 128) >> 8) + 16));
  for (int plane = 0; plane < 2; ++plane) {
    for (uint32_t cy = 0; cy < h / 2; ++cy) {
      for (uint32_t cx = 0; cx < w / 2; ++cx) {
        int c[3];
        for (int k = 0; k < 3; ++k)
          c[k] = (at(2 * cx, 2 * cy, k) + at(2 * cx + 1, 2 * cy, k) + at(2 * cx, 2 * cy + 1, k) +
                  at(2 * cx + 1, 2 * cy + 1, k) + 2) >> 2;
        const int* row = plane == 0 ? m.u : m.v;
        const int v = row[0] * c[0] + row[1] * c[1] + row[2] * c[2] + 128;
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
    ColourMatrix matrix;
  };
  // Widths that leave vector loops a remainder, and the smallest picture.
  const Case cases[] = {{2, 2, ColourMatrix::Bt601},   {38, 6, ColourMatrix::Bt601},  {64, 32, ColourMatrix::Bt601},
                        {130, 10, ColourMatrix::Bt601}, {2, 2, ColourMatrix::Bt709},  {38, 6, ColourMatrix::Bt709},
                        {130, 10, ColourMatrix::Bt709}};
  for (const Case& c : cases) {
    const bool hd = c.matrix == ColourMatrix::Bt709;
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (hd ? " BT.709" : " BT.601"));
    const std::vector<uint8_t> rgba = Picture(c.width, c.height);
    const std::vector<uint8_t> expected = Reference(rgba, c.width, c.height, hd ? kBt709 : kBt601);
    ASSERT_EQ(expected.size(), Yuv420Size(c.width, c.height));
    std::vector<uint8_t> yuv(expected.size(), 0xAA);
    ConvertToYuv420(rgba.data(), c.width, c.height, c.matrix, yuv.data());
    EXPECT_EQ(yuv, expected);
  }
}

// Known colours against Y'CbCr computed from each standard's weights in
// real numbers: a swapped row, a wrong weight or the other standard's
// matrix is off by far more than the one level of 8-bit coefficients.
TEST(Yuv420Conversion, KnownColoursHaveTheirStandardValues) {
  struct Case {
    ColourMatrix matrix;
    uint8_t r, g, b;
    int y, u, v;
  };
  const Case cases[] = {
      {ColourMatrix::Bt709, 255, 255, 255, 235, 128, 128}, {ColourMatrix::Bt709, 0, 0, 0, 16, 128, 128},
      {ColourMatrix::Bt709, 255, 0, 0, 63, 102, 240},      {ColourMatrix::Bt709, 0, 255, 0, 173, 42, 26},
      {ColourMatrix::Bt709, 0, 0, 255, 32, 240, 118},      {ColourMatrix::Bt709, 255, 128, 0, 141, 59, 189},
      {ColourMatrix::Bt601, 255, 0, 0, 81, 90, 240},       {ColourMatrix::Bt601, 255, 128, 0, 146, 53, 193},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.matrix == ColourMatrix::Bt709 ? "BT.709 " : "BT.601 ") << int{c.r} << ","
                                    << int{c.g} << "," << int{c.b});
    std::vector<uint8_t> rgba;
    for (int pixel = 0; pixel < 4; ++pixel) rgba.insert(rgba.end(), {c.r, c.g, c.b, 255});
    uint8_t yuv[6];
    ConvertToYuv420(rgba.data(), 2, 2, c.matrix, yuv);
    EXPECT_NEAR(yuv[0], c.y, 1);
    EXPECT_NEAR(yuv[4], c.u, 1);
    EXPECT_NEAR(yuv[5], c.v, 1);
  }
}

// HD is what players take for BT.709 when a video does not say.
TEST(Yuv420Conversion, HdSizesTakeBt709) {
  struct Case {
    uint32_t width, height;
    ColourMatrix matrix;
  };
  const Case cases[] = {{1280, 720, ColourMatrix::Bt709},  {1920, 1080, ColourMatrix::Bt709},
                        {3840, 2160, ColourMatrix::Bt709}, {1024, 768, ColourMatrix::Bt709},
                        {720, 576, ColourMatrix::Bt601},   {640, 480, ColourMatrix::Bt601},
                        {160, 90, ColourMatrix::Bt601}};
  for (const Case& c : cases) {
    EXPECT_EQ(MatrixForSize(c.width, c.height), c.matrix) << c.width << " x " << c.height;
  }
}

TEST(Yuv420Conversion, TakesEvenSizesOnly) {
  EXPECT_TRUE(ConvertsToYuv420(1920, 1080));
  EXPECT_FALSE(ConvertsToYuv420(641, 360));
  EXPECT_FALSE(ConvertsToYuv420(640, 361));
  EXPECT_FALSE(ConvertsToYuv420(0, 0));
}

}  // namespace
