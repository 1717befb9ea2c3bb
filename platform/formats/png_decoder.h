#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/base/image_data.h"

namespace formats {

// Far above any picture the program carries (the largest is a 2048 x 2048 of
// 200 KB) and well below what would fill the memory: a larger file is
// refused before it is read, a larger picture before it is decoded.
constexpr size_t kLargestPngFile = size_t{64} << 20;
constexpr size_t kLargestPicturePixels = size_t{4096} * 4096;

// Decodes a PNG of any colour type and bit depth (palette, grey, grey with
// alpha, RGB, RGBA, with or without a tRNS chunk, 1 to 16 bits) to RGBA8.
// A damaged or truncated file, or a picture of more than kLargestPicturePixels
// or wider or higher than 8192, gives none,
// and the reason in *why when it is given.
std::optional<gfx::ImageData> DecodePng(const void* data, size_t size, std::string* why = nullptr);

}  // namespace formats
