#include "app/yuv420_conversion.h"

#include <cstring>

namespace {

// Each row of the matrix scaled by 256 for 8-bit limited range: Y spans
// 16-235, U and V 16-240 around 128.
struct Coefficients {
  int yr, yg, yb;
  int ur, ug, ub;
  int vr, vg, vb;
};
constexpr Coefficients kBt601 = {66, 129, 25, -38, -74, 112, 112, -94, -18};
constexpr Coefficients kBt709 = {47, 157, 16, -26, -87, 112, 112, -102, -10};

// Pixels are taken as whole 32-bit words and their channels masked out, so
// the compiler's vector loops take many pixels at a time.
inline uint32_t Word(const uint8_t* pixel) {
  uint32_t word;
  std::memcpy(&word, pixel, 4);
  return word;  // little-endian: red in the low byte
}

template <Coefficients k>
void LumaRow(const uint8_t* __restrict rgba, uint32_t width, uint8_t* __restrict y) {
  for (uint32_t x = 0; x < width; ++x) {
    const uint32_t p = Word(rgba + 4 * x);
    const uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
    y[x] = static_cast<uint8_t>(((k.yr * r + k.yg * g + k.yb * b + 128) >> 8) + 16);
  }
}

template <Coefficients k>
void ChromaRow(const uint8_t* __restrict top, const uint8_t* __restrict bottom, uint32_t chromaWidth,
               uint8_t* __restrict u, uint8_t* __restrict v) {
  for (uint32_t x = 0; x < chromaWidth; ++x) {
    const uint32_t a0 = Word(top + 8 * x), a1 = Word(top + 8 * x + 4);
    const uint32_t b0 = Word(bottom + 8 * x), b1 = Word(bottom + 8 * x + 4);
    // Red and blue of all four pixels summed side by side in one word (each
    // sum below 1024 keeps to its own 16 bits), green apart.
    const uint32_t redBlue = (a0 & 0xFF00FF) + (a1 & 0xFF00FF) + (b0 & 0xFF00FF) + (b1 & 0xFF00FF) + 0x20002;
    const uint32_t green = ((a0 >> 8) & 0xFF) + ((a1 >> 8) & 0xFF) + ((b0 >> 8) & 0xFF) + ((b1 >> 8) & 0xFF) + 2;
    const int r = static_cast<int>((redBlue >> 2) & 0xFF), b = static_cast<int>(redBlue >> 18);
    const int g = static_cast<int>(green >> 2);
    u[x] = static_cast<uint8_t>(((k.ur * r + k.ug * g + k.ub * b + 128) >> 8) + 128);
    v[x] = static_cast<uint8_t>(((k.vr * r + k.vg * g + k.vb * b + 128) >> 8) + 128);
  }
}

// The coefficients are constants of the loops, so the multiplies vectorise
// as well as with the numbers written in.
template <Coefficients k>
void Convert(const uint8_t* rgba, uint32_t width, uint32_t height, uint8_t* yuv) {
  const size_t stride = size_t{width} * 4;
  const uint32_t chromaWidth = width / 2;
  uint8_t* lumaPlane = yuv;
  uint8_t* uPlane = yuv + size_t{width} * height;
  uint8_t* vPlane = uPlane + size_t{chromaWidth} * (height / 2);
  // Row by row pair: both rows of a pair are read for Y and for their
  // chroma while they are still in the cache.
  for (uint32_t pair = 0; pair < height / 2; ++pair) {
    const uint8_t* top = rgba + 2 * pair * stride;
    const uint8_t* bottom = top + stride;
    LumaRow<k>(top, width, lumaPlane + size_t{2 * pair} * width);
    LumaRow<k>(bottom, width, lumaPlane + size_t{2 * pair + 1} * width);
    ChromaRow<k>(top, bottom, chromaWidth, uPlane + size_t{pair} * chromaWidth, vPlane + size_t{pair} * chromaWidth);
  }
}

}  // namespace

void ConvertToYuv420(const uint8_t* rgba, uint32_t width, uint32_t height, ColourMatrix matrix, uint8_t* yuv) {
  if (matrix == ColourMatrix::Bt709) {
    Convert<kBt709>(rgba, width, height, yuv);
  } else {
    Convert<kBt601>(rgba, width, height, yuv);
  }
}
