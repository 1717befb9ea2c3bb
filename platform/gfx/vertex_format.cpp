/*
 * Copies a vertex layout's elements and works out its size in bytes.
 */
#include "platform/gfx/vertex_format.h"

#include <algorithm>

namespace gfx {

VertexDeclaration::VertexDeclaration(std::span<const VertexElement> list) : elements(list.begin(), list.end()) {
  // Takes the furthest end, so elements may be listed in any order.
  for (const VertexElement& e : elements) size = std::max(size, e.offset + SizeOf(e.type));
}

}  // namespace gfx
