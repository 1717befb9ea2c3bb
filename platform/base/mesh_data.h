#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/vertex_element.h"

namespace gfx {

// A mesh as the file readers deliver it and the device uploads it: one vertex
// array, a triangle list, and each triangle's subset (attribute) id.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint32_t colour;  // 0xAARRGGBB; opaque white when the file has no colours
};

inline constexpr VertexElement kMeshElements[] = {
    {offsetof(MeshVertex, position), VertexType::Float3, VertexUsage::Position, 0},
    {offsetof(MeshVertex, normal), VertexType::Float3, VertexUsage::Normal, 0},
    {offsetof(MeshVertex, uv), VertexType::Float2, VertexUsage::TexCoord, 0},
    {offsetof(MeshVertex, colour), VertexType::Colour, VertexUsage::Colour, 0},
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;     // three per triangle
  std::vector<uint32_t> attributes;  // one per triangle
  uint32_t subsetCount = 0;          // attributes are all below this
  bool hasNormals = false;
  bool hasTexCoords = false;
  bool hasColours = false;
};

}  // namespace gfx
