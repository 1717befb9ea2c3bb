/*
 * Computes on the CPU what texture sampling should return, and makes pictures to sample. Sample
 * turns normalised coordinates into texel positions, and Texel applies the address mode to each
 * axis and converts bytes to floats. The colour operators do the blending, and ToBytes takes a
 * result back to bytes for comparison with a readback.
 */
#include "tests/support/shaders/cpu_texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/support/gfx/test_drawing.h"

namespace shadertest {

Colour operator+(Colour x, Colour y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
Colour operator-(Colour x, Colour y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
Colour operator*(Colour x, Colour y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
Colour operator*(Colour x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
Colour operator*(float s, Colour x) { return x * s; }
Colour operator/(Colour x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }

namespace {

// Maps any index into 0..size - 1; size must be at least 1 in both modes.
int Resolve(int i, int size, Address address) {
  if (address == Address::Clamp) return std::clamp(i, 0, size - 1);
  // The remainder takes the sign of i, so negative indices need a shift: with size 4, -1 gives -1
  // and then 3, the last texel.
  const int m = i % size;
  return m < 0 ? m + size : m;
}

}  // namespace

Colour CpuTexture::Texel(int x, int y, Address address) const {
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  const size_t i = (static_cast<size_t>(Resolve(y, h, address)) * image.width + static_cast<size_t>(Resolve(x, w, address))) * 4;
  return {image.rgba[i] / 255.0f, image.rgba[i + 1] / 255.0f, image.rgba[i + 2] / 255.0f, image.rgba[i + 3] / 255.0f};
}

Colour CpuTexture::Sample(float u, float v, Filter filter, Address address) const {
  // Worked out in double so that the product is not rounded to float before the floor.
  const double x = static_cast<double>(u) * image.width, y = static_cast<double>(v) * image.height;
  if (filter == Filter::Point)
    return Texel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), address);
  // Texel centres lie at halves, so this shift makes whole numbers mean centres. With width 4 and
  // u = 0.5, x is 2 and fx is 1.5, giving x0 = 1 and wx = 0.5: an even mix of texels 1 and 2.
  const double fx = x - 0.5, fy = y - 0.5;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const auto wx = static_cast<float>(fx - x0), wy = static_cast<float>(fy - y0);
  // Neighbours may fall outside the picture and rely on Texel to bring them back. At u = 0, x0 is
  // -1: Clamp reads column 0 twice, Wrap mixes the last column with the first.
  const Colour top = Texel(x0, y0, address) * (1 - wx) + Texel(x0 + 1, y0, address) * wx;
  const Colour bottom = Texel(x0, y0 + 1, address) * (1 - wx) + Texel(x0 + 1, y0 + 1, address) * wx;
  return top * (1 - wy) + bottom * wy;
}

std::array<uint8_t, 4> ToBytes(Colour c) {
  // Clamping first keeps the cast within a byte; lround takes halves away from zero, so 0.5
  // becomes 127.5 and then 128.
  auto byte = [](float x) { return static_cast<uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

std::string Describe(Colour c) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.4f, %.4f, %.4f, %.4f)", c.r, c.g, c.b, c.a);
  return text;
}

gfx::ImageData SmoothImage(uint32_t width, uint32_t height, uint32_t seed) {
  gfx::ImageData image = gfxtest::SizedImage(width, height);
  const float phase = static_cast<float>(seed) * 0.7f;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      // Colour channels stay within 0.05..0.95 and alpha within 0.25..0.95, so the bytes need no
      // clamping and alpha does not drop below about 64.
      const float channels[4] = {
          0.5f + 0.45f * std::sin(fx * 0.31f + fy * 0.07f + phase),
          0.5f + 0.45f * std::cos(fy * 0.43f - fx * 0.11f + 2 * phase),
          0.5f + 0.45f * std::sin((fx + fy) * 0.23f + 3 * phase),
          0.6f + 0.35f * std::cos(fx * 0.17f - fy * 0.29f + phase),
      };
      uint8_t* texel = &image.rgba[(size_t{y} * width + x) * 4];
      for (int c = 0; c < 4; ++c) texel[c] = static_cast<uint8_t>(std::lround(channels[c] * 255.0f));
    }
  return image;
}

gfx::ImageData InTopLeftCorner(const gfx::ImageData& inside, uint32_t width, uint32_t height) {
  gfx::ImageData image = gfxtest::SizedImage(width, height);
  std::ranges::fill(image.rgba, 0xFF);
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;
  // The smaller of both sizes bounds the copy, so a larger picture is cropped. Each side is
  // indexed with its own width.
  for (uint32_t y = 0; y < std::min(height, inside.height); ++y)
    for (uint32_t x = 0; x < std::min(width, inside.width); ++x)
      std::copy_n(&inside.rgba[(size_t{y} * inside.width + x) * 4], 4, &image.rgba[(size_t{y} * width + x) * 4]);
  return image;
}

}  // namespace shadertest
