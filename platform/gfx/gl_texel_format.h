#pragma once
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx/texel_layout.h"

namespace gfx {

// For the texture bound on the active unit: its texels read back as RGBA
// whatever the layout (grey into red, green and blue; alpha from the second
// channel, or opaque).
void SetLayoutSwizzle(TexelLayout layout);
// Storage in the layout for the levels of a texture whose first is this
// size, all made at once, for the bound texture.
void SpecifyStorage(TexelLayout layout, uint32_t levels, uint32_t width, uint32_t height);
// One level's texels, as PackTexels (or, for Rgba, the picture) gives them.
void CopyLevel(TexelLayout layout, GLint level, uint32_t width, uint32_t height, const void* texels);

}  // namespace gfx
