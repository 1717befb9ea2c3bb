#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/text/outline_flattening.h"

// The flat face of a letter: the area its contours enclose, as triangles.
namespace text {

struct CapTriangles {
  // The contours' points in order, then any the tessellator made where
  // contours cross.
  std::vector<Point2> points;
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise
};

// Fills with the non-zero rule, so overlapping contours of one direction
// merge and holes of the other direction stay open. None when the
// tessellator reports an error.
std::optional<CapTriangles> TessellateCap(const std::vector<Contour>& contours);

}  // namespace text
