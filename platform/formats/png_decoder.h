#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/base/image_data.h"

namespace formats {

// Decodes a PNG of any colour type and bit depth (palette, grey, grey with
// alpha, RGB, RGBA, with or without a tRNS chunk, 1 to 16 bits) to RGBA8.
// A damaged or truncated file, or one larger than 8192 x 8192, gives none,
// and the reason in *why when it is given.
std::optional<gfx::ImageData> DecodePng(const void* data, size_t size, std::string* why = nullptr);

}  // namespace formats
