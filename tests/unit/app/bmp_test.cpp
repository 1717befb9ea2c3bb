/*
 * Checks the bitmap decoder against files built in memory and against one embedded picture.
 * MakeBmp writes a file whose pixels come from Colour, and ExpectPixels recomputes the same
 * formula on the decoded image, so no stored reference is needed. The rejection test starts from
 * the same builder and spoils a valid file in one way per case. Field offsets used there must
 * match those MakeBmp writes.
 */
#include "platform/formats/bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/resource_ids.h"
#include "platform/os/embedded_resources.h"

namespace {

// Stores the low byte first, as bitmap files do, and drops the upper 16 bits of v.
void PutU16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The colour of pixel (x, y), y counted from the top row.
uint32_t Colour(uint32_t x, uint32_t y) { return 0x102030u * (x + 1) + 0x050301u * (y + 1) * 7; }

// A bitmap file with pixels from Colour(), rows padded to four bytes and
// stored bottom row first unless topDown.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bits = 24, bool topDown = false,
                             uint32_t headerSize = 40) {
  // Zero or negative sizes yield no pixel rows instead of wrapping to huge unsigned counts, while
  // the header below still receives the values as passed.
  const uint32_t w = width > 0 ? static_cast<uint32_t>(width) : 0;
  const uint32_t h = height > 0 ? static_cast<uint32_t>(height) : 0;
  // Rounds a row up to a multiple of four: 3 pixels of 24 bits take 9 bytes and get a stride of
  // 12, while 2 pixels of 32 bits stay at 8.
  const size_t stride = (w * (bits / 8) + 3) & ~3u;
  const size_t offset = 14 + headerSize;
  std::vector<uint8_t> b(offset + stride * h, 0xEE);  // padding bytes are junk
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 2, static_cast<uint32_t>(b.size()));
  PutU32(b, 6, 0);
  PutU32(b, 10, static_cast<uint32_t>(offset));
  std::memset(b.data() + 14, 0, headerSize);
  PutU32(b, 14, headerSize);
  PutU32(b, 18, static_cast<uint32_t>(width));
  // A negative height is how the format marks rows stored from the top down.
  PutU32(b, 22, static_cast<uint32_t>(topDown ? -height : height));
  PutU16(b, 26, 1);
  PutU16(b, 28, bits);
  PutU32(b, 30, 0);
  for (uint32_t y = 0; y < h; ++y) {
    // For a height of 2 stored bottom up, picture row 0 goes to stored row 1.
    const size_t stored = topDown ? y : h - 1 - y;
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = b.data() + offset + stored * stride + x * (bits / 8);
      // Pixel (0, 0) is 0x333537, three different bytes, so swapped channels would show up in the
      // comparison.
      const uint32_t c = Colour(x, y);
      p[0] = static_cast<uint8_t>(c);        // blue
      p[1] = static_cast<uint8_t>(c >> 8);   // green
      p[2] = static_cast<uint8_t>(c >> 16);  // red
      if (bits == 32) p[3] = 0;             // unused, not alpha
    }
  }
  return b;
}

void ExpectPixels(const gfx::ImageData& image, uint32_t width, uint32_t height) {
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  // The size is settled before the loops index into the data. A failed ASSERT leaves only this
  // helper, not the calling test.
  ASSERT_EQ(image.rgba.size(), size_t{width} * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = image.rgba.data() + (y * width + x) * 4;
      const uint32_t c = Colour(x, y);
      // Decoded pixels are red first whereas the file holds blue first, hence the reversed shifts
      // compared with MakeBmp.
      ASSERT_EQ(p[0], static_cast<uint8_t>(c >> 16)) << x << "," << y;
      ASSERT_EQ(p[1], static_cast<uint8_t>(c >> 8)) << x << "," << y;
      ASSERT_EQ(p[2], static_cast<uint8_t>(c)) << x << "," << y;
      // Expected for 32-bit files too, although MakeBmp stores 0 in their fourth byte.
      ASSERT_EQ(p[3], 255) << x << "," << y;
    }
  }
}

TEST(Bmp, DecodesUncompressedPicturesTopRowFirst) {
  struct Case {
    const char* name;
    int32_t width, height;
    uint16_t bits;
    bool topDown;
    uint32_t headerSize;
  };
  // Widths 3 and 5 at 24 bits need padding (9 to 12 and 15 to 16 bytes). The 124-byte header moves
  // the pixels to offset 138, so a decoder assuming 54 would fail.
  const Case cases[] = {
      {"24-bit, rows padded", 3, 2, 24, false, 40},
      {"24-bit, top-down", 5, 3, 24, true, 40},
      {"32-bit", 2, 3, 32, false, 40},
      {"24-bit, version 5 header", 4, 4, 24, false, 124},
      {"1 x 1", 1, 1, 24, false, 40},
  };
  for (const Case& c : cases) {
    // Adds the case name to failures raised inside ExpectPixels, which does not know it.
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = MakeBmp(c.width, c.height, c.bits, c.topDown, c.headerSize);
    const auto image = formats::DecodeBmp(file.data(), file.size());
    ASSERT_TRUE(image.has_value());
    ExpectPixels(*image, static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height));
  }
}

TEST(Bmp, RejectsMalformedFiles) {
  using Damage = std::function<void(std::vector<uint8_t>&)>;
  struct Case {
    const char* name;
    Damage damage;
  };
  // Several values aim at integer limits. The huge picture needs 30,000,000,000 bytes, more than
  // 32 bits hold; height 0x80000000 has no positive int32 counterpart; and a pixel offset of
  // 0xfffffff0 plus 24 bytes of rows would wrap to 8 in 32 bits.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"header cut short", [](auto& b) { b.resize(40); }},
      {"not a bitmap", [](auto& b) { b[0] = 'P'; }},
      {"last pixel byte missing", [](auto& b) { b.pop_back(); }},
      {"info header too small", [](auto& b) { PutU32(b, 14, 12); }},
      {"info header beyond the file", [](auto& b) { PutU32(b, 14, 0x7fffffff); }},
      {"zero width", [](auto& b) { PutU32(b, 18, 0); }},
      {"negative width", [](auto& b) { PutU32(b, 18, static_cast<uint32_t>(-3)); }},
      {"zero height", [](auto& b) { PutU32(b, 22, 0); }},
      {"most negative height", [](auto& b) { PutU32(b, 22, 0x80000000u); }},
      {"huge", [](auto& b) { PutU32(b, 18, 100000); PutU32(b, 22, 100000); }},
      {"two planes", [](auto& b) { PutU16(b, 26, 2); }},
      {"8 bits per pixel", [](auto& b) { PutU16(b, 28, 8); }},
      {"16 bits per pixel", [](auto& b) { PutU16(b, 28, 16); }},
      {"run-length compressed", [](auto& b) { PutU32(b, 30, 1); }},
      {"bit fields", [](auto& b) { PutU32(b, 30, 3); }},
      {"pixels start inside the header", [](auto& b) { PutU32(b, 10, 20); }},
      {"pixels start past the end", [](auto& b) { PutU32(b, 10, 0xfffffff0u); }},
  };
  for (const Case& c : cases) {
    // Built anew for each case, since the damage is done in place and must not add up. The intact
    // file has 78 bytes: 54 of headers and two rows of 12.
    std::vector<uint8_t> file = MakeBmp(3, 2);
    c.damage(file);
    // EXPECT lets the remaining cases run after one fails.
    EXPECT_FALSE(formats::DecodeBmp(file.data(), file.size()).has_value()) << c.name;
  }
  // The size is non-zero here, so the null pointer alone has to cause the rejection.
  EXPECT_FALSE(formats::DecodeBmp(nullptr, 100).has_value());
}

TEST(Bmp, TheDialogPictureDecodes) {
  const os::ResourceBytes bytes = os::FindResource(IdNumber(ResourceId::DialogPicture), "BITMAP");
  // Stops here when the resource is not found, so that a lookup problem is not mistaken for a
  // decoding one.
  ASSERT_NE(bytes.data, nullptr);
  const auto image = formats::DecodeBmp(bytes.data, bytes.size);
  ASSERT_TRUE(image.has_value());
  // For the embedded picture only the dimensions are compared, not the pixels, so replacing it
  // with one of another size means changing these numbers.
  EXPECT_EQ(image->width, 320u);
  EXPECT_EQ(image->height, 186u);
}

}  // namespace
