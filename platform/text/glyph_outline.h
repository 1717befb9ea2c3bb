#pragma once
#include <optional>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/text/outline_flattening.h"

// One character of a FreeType face as flattened polygons.
namespace text {

struct GlyphOutline {
  // In ems, each turned so the filled side lies to its left (outer
  // contours counter-clockwise, holes clockwise, seen from +z).
  std::vector<Contour> contours;
  double advance = 0;  // ems
};

// None when the face has no glyph for the character or cannot load it.
std::optional<GlyphOutline> LoadGlyphOutline(FT_Face face, char32_t character, double deviation);

}  // namespace text
