#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/image_data.h"

namespace gfx {

// The levels below a picture, down to 1 x 1: each halves the sides of the
// one above (rounded down, never below 1) and is filtered exactly as the
// driver's own mip build filters it, so a texture given these levels has the
// texels the driver would have built. Made on the CPU, on any thread, they
// keep the driver's rasteriser (which every context shares) free for frames.
std::vector<ImageData> BuildMipLevels(const ImageData& picture);
// How many levels a full chain from this size has, the first included.
uint32_t MipLevelCount(uint32_t width, uint32_t height);

}  // namespace gfx
