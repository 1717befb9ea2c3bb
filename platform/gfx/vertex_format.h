#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/vertex_element.h"

namespace gfx {

class VertexDeclaration {
 public:
  virtual ~VertexDeclaration() = default;
  std::span<const VertexElement> Elements() const { return elements; }
  // End of the last element: the stride the layout implies.
  uint32_t Size() const { return size; }

 protected:
  explicit VertexDeclaration(std::span<const VertexElement> list);

 private:
  std::vector<VertexElement> elements;
  uint32_t size = 0;
};

}  // namespace gfx
