/*
 * Picks the narrowest layout that loses nothing of an RGBA picture, then packs its texels into
 * that layout.
 */
#include "platform/gfx/texel_layout.h"

#include <cstddef>

namespace gfx {

TexelLayout LayoutOf(const ImageData& picture) {
  bool opaque = true;
  const std::vector<uint8_t>& rgba = picture.rgba;
  // One coloured texel settles it as Rgba; an empty picture comes out as Grey.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (rgba[i] != rgba[i + 1] || rgba[i] != rgba[i + 2]) return TexelLayout::Rgba;
    opaque = opaque && rgba[i + 3] == 255;
  }
  return opaque ? TexelLayout::Grey : TexelLayout::GreyAlpha;
}

void PackTexels(const ImageData& picture, TexelLayout layout, std::vector<uint8_t>& texels) {
  // The picture must hold four bytes for each of these texels.
  const size_t count = size_t{picture.width} * picture.height;
  const bool withAlpha = layout == TexelLayout::GreyAlpha;
  texels.resize(withAlpha ? count * 2 : count);
  const uint8_t* from = picture.rgba.data();
  uint8_t* to = texels.data();
  for (size_t i = 0; i < count; ++i, from += 4) {
    *to++ = from[0];
    if (withAlpha) *to++ = from[3];
  }
}

}  // namespace gfx
