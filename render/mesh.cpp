/*
 * Draws a device mesh through a shared pointer; resetting it drops this object's reference and
 * turns later draws into no-ops.
 */
#include "render/mesh.h"

#include <utility>

#include "platform/gfx/resources.h"

CMesh::CMesh(std::shared_ptr<gfx::Mesh> deviceMesh, uint32_t subsets)
    : mesh(std::move(deviceMesh)), subsetCount(subsets) {}

void CMesh::ReleaseMesh() { mesh.reset(); }

void CMesh::DrawSubsets() const {
  if (!mesh) return;
  for (uint32_t i = 0; i < subsetCount; ++i) mesh->DrawSubset(i);
}
