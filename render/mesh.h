#pragma once
#include <cstdint>
#include <memory>

namespace gfx {
class Mesh;
}

// One of the triangle meshes loaded from the X resources: the device's mesh
// (faces grouped by subset) and the number of subsets to draw. Immutable
// once loaded; the asset caches own it.
class CMesh {
 public:
  // subsetCount: the file's materials, a mesh without a material list
  // counting as one subset of every face.
  CMesh(std::shared_ptr<gfx::Mesh> mesh, uint32_t subsetCount);

  // Releases the device mesh; a second call does nothing.
  void ReleaseMesh();

  // Subsets 0 .. subsetCount - 1 in increasing order with the current pass,
  // nothing set in between; draws nothing once released. Holds no per-draw
  // state, so a mesh can be drawn any number of times per frame.
  void DrawSubsets() const;

  std::shared_ptr<gfx::Mesh> mesh;
  uint32_t subsetCount;
};
