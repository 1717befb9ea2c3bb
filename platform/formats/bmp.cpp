/*
 * Checks the file and info headers in full, then copies the pixels row by row into a top-down RGBA
 * image. Header fields are read a byte at a time at fixed offsets, so neither alignment nor the
 * byte order of the host matters. The copy loop does no bounds tests of its own: it relies on the
 * size checks made before the image is allocated.
 */
#include "platform/formats/bmp.h"

#include <cstdint>

namespace formats {

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;  // the smallest header with 32-bit sizes
constexpr uint32_t kUncompressed = 0;
// Bounds the output at 8192 * 8192 * 4 bytes, 256 MiB, so the size products below stay within 32
// bits.
constexpr int64_t kMaxSide = 8192;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

}  // namespace

std::optional<gfx::ImageData> DecodeBmp(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // These 54 bytes cover every fixed-offset read below and keep size - kFileHeaderBytes from
  // wrapping.
  if (!bytes || size < kFileHeaderBytes + kInfoHeaderBytes) return std::nullopt;
  if (bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const uint32_t pixelOffset = ReadU32(bytes + 10);

  const uint8_t* info = bytes + kFileHeaderBytes;
  const uint32_t headerSize = ReadU32(info);
  // Later header versions only append fields (colour masks, colour space).
  if (headerSize < kInfoHeaderBytes || headerSize > size - kFileHeaderBytes) return std::nullopt;
  const int64_t width = ReadI32(info + 4);
  // Held in 64 bits because the most negative 32-bit height could not be negated in 32.
  const int64_t signedHeight = ReadI32(info + 8);
  const uint16_t planes = ReadU16(info + 12);
  const uint16_t bitsPerPixel = ReadU16(info + 14);
  const uint32_t compression = ReadU32(info + 16);
  if (planes != 1 || compression != kUncompressed) return std::nullopt;
  if (bitsPerPixel != 24 && bitsPerPixel != 32) return std::nullopt;
  // A negative height means the rows are stored top row first.
  const bool topDown = signedHeight < 0;
  const int64_t height = topDown ? -signedHeight : signedHeight;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;

  const size_t bytesPerPixel = bitsPerPixel / 8;
  // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and are stored
  // in 16.
  const size_t stride = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~size_t{3};
  const size_t pixelBytes = stride * static_cast<size_t>(height);
  // pixelOffset is compared with size first, so the subtraction cannot wrap.
  if (pixelOffset < kFileHeaderBytes + headerSize || pixelOffset > size ||
      size - pixelOffset < pixelBytes) {
    return std::nullopt;
  }

  gfx::ImageData image;
  image.width = static_cast<uint32_t>(width);
  image.height = static_cast<uint32_t>(height);
  image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t row = 0; row < image.height; ++row) {
    // For a bottom-up image of 3 rows, output row 0 comes from stored row 2.
    const size_t storedRow = topDown ? row : image.height - 1 - row;
    const uint8_t* src = bytes + pixelOffset + storedRow * stride;
    uint8_t* dst = image.rgba.data() + row * image.width * 4;
    for (size_t x = 0; x < image.width; ++x, src += bytesPerPixel, dst += 4) {
      // Stored blue, green, red; the fourth byte of 32-bit pixels is unused.
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      dst[3] = 255;
    }
  }
  return image;
}

}  // namespace formats
