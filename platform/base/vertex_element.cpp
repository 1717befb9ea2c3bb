/*
 * Gives vertex elements their byte size and attribute slot, and uses both to check a whole
 * declaration. kAttribCount stands for "no slot", which makes a declaration invalid.
 */
#include "platform/base/vertex_element.h"

namespace gfx {

uint32_t SizeOf(VertexType type) {
  switch (type) {
    case VertexType::Float2: return 8;
    case VertexType::Float3: return 12;
    case VertexType::Float4: return 16;
    case VertexType::Colour: return 4;
  }
  return 0;
}

uint32_t AttributeOf(const VertexElement& element) {
  switch (element.usage) {
    case VertexUsage::Position:
    case VertexUsage::PositionT: return element.usageIndex == 0 ? kAttribPosition : kAttribCount;
    case VertexUsage::Colour: return element.usageIndex == 0 ? kAttribColour : kAttribCount;
    case VertexUsage::Normal: return element.usageIndex == 0 ? kAttribNormal : kAttribCount;
    case VertexUsage::TexCoord:
      return element.usageIndex == 0 ? kAttribTexCoord0 : element.usageIndex == 1 ? kAttribTexCoord1 : kAttribCount;
  }
  return kAttribCount;
}

bool IsValidDeclaration(std::span<const VertexElement> elements) {
  if (elements.empty()) return false;
  for (size_t i = 0; i < elements.size(); ++i) {
    const VertexElement& a = elements[i];
    if (AttributeOf(a) == kAttribCount) return false;
    for (size_t j = i + 1; j < elements.size(); ++j) {
      const VertexElement& b = elements[j];
      // Position and PositionT share a slot, so a declaration cannot hold both.
      if (AttributeOf(a) == AttributeOf(b)) return false;
      // Byte ranges are half-open: after a Float3 at offset 0, an element at 12 fits and one at 8
      // overlaps. Comparing each pair lets elements come in any order.
      if (a.offset < b.offset + SizeOf(b.type) && b.offset < a.offset + SizeOf(a.type)) return false;
    }
  }
  return true;
}

}  // namespace gfx
