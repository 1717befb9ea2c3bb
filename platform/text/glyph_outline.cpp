#include "platform/text/glyph_outline.h"

#include <algorithm>

#include FT_OUTLINE_H

namespace text {
namespace {

// What the outline walk needs: the scale to ems, the deviation, the
// contours so far.
struct Walk {
  double scale;
  double deviation;
  std::vector<Contour> contours;
  Point2 pen{0, 0};

  Point2 Em(const FT_Vector* v) const { return {static_cast<double>(v->x) * scale, static_cast<double>(v->y) * scale}; }
};

Walk& WalkOf(void* user) { return *static_cast<Walk*>(user); }

int MoveTo(const FT_Vector* to, void* user) {
  Walk& walk = WalkOf(user);
  walk.pen = walk.Em(to);
  walk.contours.push_back({walk.pen});
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  Walk& walk = WalkOf(user);
  walk.pen = walk.Em(to);
  walk.contours.back().push_back(walk.pen);
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  Walk& walk = WalkOf(user);
  const Point2 end = walk.Em(to);
  FlattenQuadratic(walk.pen, walk.Em(control), end, walk.deviation, walk.contours.back());
  walk.pen = end;
  return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
  Walk& walk = WalkOf(user);
  const Point2 end = walk.Em(to);
  FlattenCubic(walk.pen, walk.Em(control1), walk.Em(control2), end, walk.deviation, walk.contours.back());
  walk.pen = end;
  return 0;
}

// Repeated points (the walk closes each contour on its first point, and
// fonts carry zero-length segments) would give zero-length side walls;
// what is left with fewer than three points encloses nothing.
void DropRepeatsAndSlivers(std::vector<Contour>& contours) {
  for (Contour& contour : contours) {
    auto same = [](const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; };
    contour.erase(std::unique(contour.begin(), contour.end(), same), contour.end());
    while (contour.size() > 1 && same(contour.front(), contour.back())) contour.pop_back();
  }
  std::erase_if(contours, [](const Contour& c) { return c.size() < 3; });
}

}  // namespace

std::optional<GlyphOutline> LoadGlyphOutline(FT_Face face, char32_t character, double deviation) {
  const FT_UInt glyph = FT_Get_Char_Index(face, character);
  if (glyph == 0) return std::nullopt;
  // Unscaled and unhinted: the design outline in font units.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
  const FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || face->units_per_EM == 0) return std::nullopt;

  Walk walk{1.0 / face->units_per_EM, deviation, {}};
  const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  if (FT_Outline_Decompose(&slot->outline, &funcs, &walk) != 0) return std::nullopt;
  DropRepeatsAndSlivers(walk.contours);
  // TrueType fills to the right of its contours, PostScript outlines to
  // the left; make it the left for both.
  if (FT_Outline_Get_Orientation(&slot->outline) == FT_ORIENTATION_TRUETYPE)
    for (Contour& contour : walk.contours) std::reverse(contour.begin(), contour.end());

  GlyphOutline outline;
  outline.contours = std::move(walk.contours);
  outline.advance = static_cast<double>(slot->advance.x) * walk.scale;
  return outline;
}

}  // namespace text
