#pragma once
#include <vector>

#include "platform/base/mesh_data.h"
#include "platform/text/cap_tessellation.h"
#include "platform/text/outline_flattening.h"

// A flat letter made solid: front cap, back cap and side walls.
namespace text {

// contours: filled side to the left of each; cap: their area as
// triangles. The front cap lies at z = 0 facing +z, the back cap at
// z = -depth facing -z; every triangle is counter-clockwise seen from the
// side its normal points to.
gfx::MeshData ExtrudeGlyph(const std::vector<Contour>& contours, const CapTriangles& cap, double depth);

}  // namespace text
