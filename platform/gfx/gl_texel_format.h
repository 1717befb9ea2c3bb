#pragma once
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx/texel_layout.h"

namespace gfx {

// For the texture bound on the active unit: its texels read back as RGBA
// whatever the layout (grey into red, green and blue; alpha from the second
// channel, or opaque).
void SetLayoutSwizzle(TexelLayout layout);
// Storage of one level in the layout, filled from texels as PackTexels (or,
// for Rgba, the picture) gives them, or left unset when there are none.
void SpecifyLevel(TexelLayout layout, GLint level, uint32_t width, uint32_t height, const void* texels);

}  // namespace gfx
