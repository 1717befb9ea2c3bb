/*
 * Checks the PNG encoder against the decoder: pixels are encoded, decoded again and compared one
 * by one, for three and four channels. The other tests cover input that must give an empty result
 * or false, and check that the file writer puts the same bytes on disk as the in-memory encoder
 * returns.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/formats/png_decoder.h"
#include "platform/formats/png_encoder.h"

namespace {

// Values wrap at 256 and neighbouring bytes differ, so swapped channels show up: with three
// channels, byte 5 is 5 * 7 + 5 / 3 = 36.
std::vector<uint8_t> Gradient(uint32_t width, uint32_t height, uint32_t channels) {
  std::vector<uint8_t> pixels(size_t{width} * height * channels);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / channels);
  return pixels;
}

TEST(PngEncoder, RoundTripsThroughTheDecoder) {
  for (auto channels : {formats::PngChannels::Rgb, formats::PngChannels::Rgba}) {
    const uint32_t n = static_cast<uint32_t>(channels);
    std::vector<uint8_t> pixels = Gradient(7, 3, n);
    std::vector<uint8_t> png = formats::EncodePng(pixels.data(), 7, 3, channels);
    ASSERT_FALSE(png.empty());
    auto image = formats::DecodePng(png.data(), png.size());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 7u);
    ASSERT_EQ(image->height, 3u);
    // The decoder gives four bytes per pixel for both inputs, so its picture is indexed by p * 4
    // and the source by p * n; 21 is 7 x 3.
    for (size_t p = 0; p < 21; ++p) {
      for (uint32_t c = 0; c < 3; ++c) ASSERT_EQ(image->rgba[p * 4 + c], pixels[p * n + c]) << p;
      ASSERT_EQ(image->rgba[p * 4 + 3], n == 4 ? pixels[p * 4 + 3] : 255) << p;
    }
  }
}

TEST(PngEncoder, RefusesEmptyPicturesAndUnwritablePaths) {
  uint8_t pixel[4] = {};
  EXPECT_TRUE(formats::EncodePng(pixel, 0, 1, formats::PngChannels::Rgba).empty());
  EXPECT_TRUE(formats::EncodePng(nullptr, 1, 1, formats::PngChannels::Rgba).empty());
  EXPECT_FALSE(formats::WritePngFile("/nonexistent-folder/x.png", pixel, 1, 1, formats::PngChannels::Rgba));
}

TEST(PngEncoder, WritesAFileUnderItsName) {
  std::string path = ::testing::TempDir() + "frame.png";
  std::vector<uint8_t> pixels = Gradient(4, 4, 4);
  ASSERT_TRUE(formats::WritePngFile(path, pixels.data(), 4, 4, formats::PngChannels::Rgba));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, formats::EncodePng(pixels.data(), 4, 4, formats::PngChannels::Rgba));
  std::remove(path.c_str());
}

}  // namespace
