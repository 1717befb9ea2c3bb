#pragma once
#include <cstddef>
#include <optional>

#include "platform/base/image_data.h"

namespace formats {

// Decodes an uncompressed Windows bitmap of 24 or 32 bits per pixel, stored
// bottom-up or top-down, to RGBA8 (opaque). Any other kind, a damaged or
// truncated file, or one larger than 8192 x 8192, gives none.
std::optional<gfx::ImageData> DecodeBmp(const void* data, size_t size);

}  // namespace formats
