#pragma once
#include <cstddef>
#include <cstdint>

#include "render/math.h"

namespace scenetest {

// The middle of pair `step` of a ribbon effect's strip of vertex pairs.
template <typename Ribbon>
Vector3 Centre(const Ribbon& ribbon, int32_t step) {
  const Vector3& left = ribbon.vertices[static_cast<size_t>(2 * step)].position;
  const Vector3& right = ribbon.vertices[static_cast<size_t>(2 * step + 1)].position;
  return Scale(Add(left, right), 0.5f);
}

}  // namespace scenetest
