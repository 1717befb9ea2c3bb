#pragma once
#include <cstdint>
#include <vector>

// Encodes PNG files with libspng for decoder tests. Samples are given as the
// PNG holds them: one value per channel (16-bit values as numbers, not bytes),
// palette indices for indexed images.
namespace pngwrite {

enum ColourType : uint8_t { Grey = 0, Rgb = 2, Indexed = 3, GreyAlpha = 4, Rgba = 6 };

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  ColourType colourType = Rgba;
  uint8_t bitDepth = 8;
  std::vector<uint16_t> samples;     // width * height * channels
  std::vector<uint8_t> palette;      // RGB triplets, for Indexed
  std::vector<uint16_t> transparency;  // tRNS: alphas per palette entry, or the transparent grey / RGB value
};

std::vector<uint8_t> Encode(const Image& image);

}  // namespace pngwrite
