#pragma once
#include <cstddef>

#include "render/math.h"

// The ribbon arrows are strips of vertex pairs; their head sits on the
// second-to-last pair and points toward the last one.
struct RibbonEnd {
  Vector3 base;     // middle of the second-to-last pair
  Vector3 across;   // unit vector from its second vertex to its first
  Vector3 forward;  // unit vector from base toward the middle of the last pair
};

RibbonEnd RibbonEndOf(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);

// The end of the first `count` vertices (at least 4) of a strip of pairs.
template <typename Vertex>
RibbonEnd RibbonEndOf(const Vertex* vertices, size_t count) {
  return RibbonEndOf(vertices[count - 4].position, vertices[count - 3].position, vertices[count - 2].position,
                     vertices[count - 1].position);
}
