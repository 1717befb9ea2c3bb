#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/image_data.h"

namespace gfx {

// How many bytes a picture's texels need: a grey one (R = G = B in every
// texel) keeps its grey alone, with its alpha when that is not opaque
// everywhere. A narrow layout reads back through a swizzle as the RGBA
// picture it came from.
enum class TexelLayout : uint8_t { Rgba, Grey, GreyAlpha };

TexelLayout LayoutOf(const ImageData& picture);
// The picture's texels in a narrow layout, Grey or GreyAlpha (grey, then
// alpha), into `texels`, whose storage one level after another reuses.
void PackTexels(const ImageData& picture, TexelLayout layout, std::vector<uint8_t>& texels);

}  // namespace gfx
