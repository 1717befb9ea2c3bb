#pragma once
#include <cstdint>
#include <vector>

namespace gfx {

// A mesh as the file readers deliver it and the device uploads it: one vertex
// array, a triangle list, and each triangle's subset (attribute) id.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint32_t colour;  // 0xAARRGGBB; opaque white when the file has no colours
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
