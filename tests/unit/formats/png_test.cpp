/*
 * Tests the PNG decoder on pictures built in memory by a test-side encoder. A table of small
 * images covers colour types and bit depths with hand-written results; its first entry is also the
 * base that the truncation and corruption test cuts and alters. The remaining tests probe the
 * limits on side length and pixel count, just outside and exactly on the bound, and flat pictures
 * whose files are very small.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/formats/png_decoder.h"
#include "tests/support/formats/png_writer.h"

namespace {

using pngwrite::ColourType;

// Pixels of a 3 x 2 picture as 0xRRGGBBAA, top row first.
using Pixels = std::vector<uint32_t>;

struct Case {
  const char* name;
  pngwrite::Image image;
  Pixels expected;
};

// Samples run pixel by pixel from the top row, 24 for RGBA and 6 for grey or indexed. The palette
// is flat RGB triples; trns holds the colour or level to make transparent or, for indexed
// pictures, one alpha per palette entry.
pngwrite::Image Make(ColourType type, uint8_t depth, std::vector<uint16_t> samples, std::vector<uint8_t> palette = {},
                     std::vector<uint16_t> trns = {}) {
  pngwrite::Image image;
  image.width = 3;
  image.height = 2;
  image.colourType = type;
  image.bitDepth = depth;
  image.samples = std::move(samples);
  image.palette = std::move(palette);
  image.transparency = std::move(trns);
  return image;
}

// Writing the bound as i + 3 < size avoids the unsigned wrap of size - 3 on an empty picture and
// leaves out an incomplete last pixel.
Pixels ToPixels(const gfx::ImageData& image) {
  Pixels out;
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    // The bytes are widened before the shift because uint8_t promotes to int, where 0xFF << 24
    // does not fit.
    out.push_back(static_cast<uint32_t>(image.rgba[i]) << 24 | static_cast<uint32_t>(image.rgba[i + 1]) << 16 |
                  static_cast<uint32_t>(image.rgba[i + 2]) << 8 | image.rgba[i + 3]);
  }
  return out;
}

// 16-bit samples carry a low byte that must not end up in the picture.
const std::vector<Case>& Cases() {
  // Built once on the first call, so references to it stay valid between tests. 16-bit samples
  // keep their high byte (0xAB54 gives 0xAB, 4 gives 0), 4-bit grey is multiplied by 17 to fill
  // the range (8 gives 0x88, 15 gives 0xFF), and 1-bit grey becomes 0x00 or 0xFF.
  static const std::vector<Case> cases = {
      {"RGBA 8",
       Make(pngwrite::Rgba, 8, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 250, 251, 252, 253, 9, 8, 7, 6}),
       {0xFF0000FF, 0x00FF0080, 0x0000FF00, 0x01020304, 0xFAFBFCFD, 0x09080706}},
      {"RGBA 16",
       Make(pngwrite::Rgba, 16,
            {0xFF54, 0x0054, 0x1054, 0xAB54, 0, 0, 0, 0, 0x8054, 0x4054, 0x2054, 0x1054, 1, 2, 3, 4, 0xFFFF, 0xFFFF,
             0xFFFF, 0xFFFF, 0x0154, 0x0254, 0x0354, 0x0454}),
       {0xFF0010AB, 0x00000000, 0x80402010, 0x00000000, 0xFFFFFFFF, 0x01020304}},
      {"RGB 8",
       Make(pngwrite::Rgb, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90}),
       {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x0A141EFF, 0x28323CFF, 0x46505AFF}},
      {"RGB 8 with a transparent colour",
       Make(pngwrite::Rgb, 8, {255, 0, 0, 10, 20, 30, 0, 0, 255, 10, 20, 30, 10, 20, 31, 70, 80, 90}, {}, {10, 20, 30}),
       {0xFF0000FF, 0x0A141E00, 0x0000FFFF, 0x0A141E00, 0x0A141FFF, 0x46505AFF}},
      {"RGB 16",
       Make(pngwrite::Rgb, 16,
            {0xAB54, 0xCD54, 0xEF54, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0x1254, 0x3454, 0x5654, 0x7854, 0x9A54, 0xBC54,
             0x0154, 0x0254, 0x0354}),
       {0xABCDEFFF, 0x000000FF, 0xFFFFFFFF, 0x123456FF, 0x789ABCFF, 0x010203FF}},
      {"grey 8",
       Make(pngwrite::Grey, 8, {0, 64, 128, 192, 255, 7}),
       {0x000000FF, 0x404040FF, 0x808080FF, 0xC0C0C0FF, 0xFFFFFFFF, 0x070707FF}},
      {"grey 8 with a transparent level",
       Make(pngwrite::Grey, 8, {0, 64, 128, 64, 255, 7}, {}, {64}),
       {0x000000FF, 0x40404000, 0x808080FF, 0x40404000, 0xFFFFFFFF, 0x070707FF}},
      {"grey 16",
       Make(pngwrite::Grey, 16, {0x0054, 0x4054, 0x8054, 0xC054, 0xFFFF, 0x0754}),
       {0x000000FF, 0x404040FF, 0x808080FF, 0xC0C0C0FF, 0xFFFFFFFF, 0x070707FF}},
      {"grey 1", Make(pngwrite::Grey, 1, {0, 1, 0, 1, 1, 0}),
       {0x000000FF, 0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF, 0xFFFFFFFF, 0x000000FF}},
      {"grey 4", Make(pngwrite::Grey, 4, {0, 1, 15, 8, 3, 10}),
       {0x000000FF, 0x111111FF, 0xFFFFFFFF, 0x888888FF, 0x333333FF, 0xAAAAAAFF}},
      {"grey and alpha 8",
       Make(pngwrite::GreyAlpha, 8, {0, 255, 64, 0, 128, 128, 192, 1, 255, 254, 7, 8}),
       {0x000000FF, 0x40404000, 0x80808080, 0xC0C0C001, 0xFFFFFFFE, 0x07070708}},
      {"grey and alpha 16",
       Make(pngwrite::GreyAlpha, 16, {0x0054, 0xFFFF, 0x4054, 0x0054, 0x8054, 0x8054, 0xC054, 0x0154, 0xFFFF, 0xFE54, 0x0754, 0x0854}),
       {0x000000FF, 0x40404000, 0x80808080, 0xC0C0C001, 0xFFFFFFFE, 0x07070708}},
      {"palette 8",
       Make(pngwrite::Indexed, 8, {0, 1, 2, 2, 1, 0}, {255, 0, 0, 0, 255, 0, 1, 2, 3}),
       {0xFF0000FF, 0x00FF00FF, 0x010203FF, 0x010203FF, 0x00FF00FF, 0xFF0000FF}},
      // tRNS may give alphas for fewer entries than the palette has: the rest are opaque.
      {"palette 2 with alphas",
       Make(pngwrite::Indexed, 2, {0, 1, 2, 3, 2, 1}, {255, 0, 0, 0, 255, 0, 1, 2, 3, 9, 9, 9}, {0, 128}),
       {0xFF000000, 0x00FF0080, 0x010203FF, 0x090909FF, 0x010203FF, 0x00FF0080}},
  };
  return cases;
}

TEST(PngDecoder, EveryColourTypeAndDepthDecodesToRgba8) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> png = pngwrite::Encode(c.image);
    ASSERT_FALSE(png.empty()) << "the encoder refused the test image";
    std::optional<gfx::ImageData> image = formats::DecodePng(png.data(), png.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3u);
    EXPECT_EQ(image->height, 2u);
    ASSERT_EQ(image->rgba.size(), 3u * 2u * 4u);
    EXPECT_EQ(ToPixels(*image), c.expected);
  }
}

TEST(PngDecoder, TruncatedOrCorruptedFilesGiveNone) {
  std::vector<uint8_t> png = pngwrite::Encode(Cases()[0].image);
  ASSERT_TRUE(formats::DecodePng(png.data(), png.size()));
  // Everything up to the end chunk's type is checked; that empty chunk's
  // constant checksum is not.
  for (size_t n = 0; n + 4 < png.size(); ++n) {
    // The end chunk is 12 bytes: length, type and checksum of four each. The longest prefix tried
    // is size - 5 bytes, which lacks the last letter of the type.
    EXPECT_FALSE(formats::DecodePng(png.data(), n)) << "cut to " << n << " of " << png.size();
  }
  struct Corruption {
    const char* name;
    size_t at;
  };
  // Offsets follow the PNG layout. The signature takes 8 bytes, the header chunk's length and type
  // 8 more and its data 13, so its CRC starts at byte 29. From the back, the end chunk takes 12
  // bytes and the CRC of the chunk before it 4, so 12 + 2 hits that CRC, 12 + 6 the data in front
  // of it, and 6 the end chunk's type.
  const Corruption corruptions[] = {
      {"signature", 1},
      {"header CRC", 8 + 8 + 13},
      {"image data", png.size() - 12 - 6},
      {"image data CRC", png.size() - 12 - 2},
      {"end chunk", png.size() - 6},
  };
  for (const Corruption& c : corruptions) {
    std::vector<uint8_t> bad = png;
    bad[c.at] ^= 0x5A;
    EXPECT_FALSE(formats::DecodePng(bad.data(), bad.size())) << c.name;
  }
  EXPECT_FALSE(formats::DecodePng(nullptr, 100));
}

TEST(PngDecoder, PicturesLargerThanTheLimitGiveNone) {
  pngwrite::Image wide;
  // One pixel past the longest side accepted; with a single row, the pixel count stays far below
  // its own limit.
  wide.width = 8193;
  wide.height = 1;
  wide.colourType = pngwrite::Grey;
  wide.bitDepth = 1;
  wide.samples.assign(8193, 0);
  std::vector<uint8_t> png = pngwrite::Encode(wide);
  ASSERT_FALSE(png.empty());
  EXPECT_FALSE(formats::DecodePng(png.data(), png.size()));
  wide.width = 8192;
  wide.samples.resize(8192);
  png = pngwrite::Encode(wide);
  EXPECT_TRUE(formats::DecodePng(png.data(), png.size()));
}

// A small file can stand for a picture of gigabytes: the number of pixels is
// bounded before anything is decoded, and the message says by what.
TEST(PngDecoder, PicturesOfTooManyPixelsGiveNoneAndSaySo) {
  pngwrite::Image big;
  // 4097 x 4096 is 16,781,312 pixels, just over 4096 x 4096 = 16,777,216, while both sides stay
  // within 8192, so it is the pixel count that refuses it.
  big.width = 4097;
  big.height = 4096;
  big.colourType = pngwrite::Grey;
  big.bitDepth = 1;
  big.samples.assign(size_t{big.width} * big.height, 0);
  std::vector<uint8_t> png = pngwrite::Encode(big);
  ASSERT_FALSE(png.empty());
  std::string why;
  EXPECT_FALSE(formats::DecodePng(png.data(), png.size(), &why));
  EXPECT_EQ(why, "picture too large (4097 x 4096; at most 16 million pixels)");
  // Noise, so the file is not so small that it reads as cut off.
  big.width = 4096;
  big.samples.resize(size_t{big.width} * big.height);
  uint32_t seed = 4096;
  // Only the top bit of the 32-bit generator is kept, which gives 0 or 1, the two values a 1-bit
  // sample can hold.
  for (uint16_t& sample : big.samples) sample = (seed = seed * 1664525 + 1013904223) >> 31;
  png = pngwrite::Encode(big);
  EXPECT_TRUE(formats::DecodePng(png.data(), png.size())) << "the bound itself is taken";
}

// Flat pictures compress close to deflate's limit: the check for a file too
// short for its picture must count the file's own samples, not the four of
// the decoded pixels.
TEST(PngDecoder, FlatPicturesOfFewerChannelsDecode) {
  // Deflate shrinks data by at most about 1032 to 1. The grey picture is about 1 MB of samples, so
  // its file can be near 1 KB; counted as four channels it would seem to need about 4 KB and be
  // refused.
  const struct {
    const char* name;
    ColourType type;
    uint32_t samplesPerPixel;
  } cases[] = {{"grey", pngwrite::Grey, 1}, {"grey and alpha", pngwrite::GreyAlpha, 2}, {"RGB", pngwrite::Rgb, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pngwrite::Image flat;
    flat.width = 1024;
    flat.height = 1024;
    flat.colourType = c.type;
    flat.bitDepth = 8;
    flat.samples.assign(size_t{flat.width} * flat.height * c.samplesPerPixel, 0);
    std::vector<uint8_t> png = pngwrite::Encode(flat);
    ASSERT_FALSE(png.empty());
    std::string why;
    EXPECT_TRUE(formats::DecodePng(png.data(), png.size(), &why)) << why << " (" << png.size() << " bytes)";
  }
}

}  // namespace
