#pragma once
#include <cstdint>
#include <span>

namespace gfx {

// What a vertex element means to the shaders. A pre-transformed position
// (PositionT) is x, y in target pixels (pixel centres at whole numbers),
// z as depth 0..1 and w as 1/w; a pass without a vertex stage draws it as is.
enum class VertexUsage : uint32_t { Position, PositionT, Colour, Normal, TexCoord };
// Colour is a 32-bit 0xAARRGGBB value read as four normalised bytes.
enum class VertexType : uint32_t { Float2, Float3, Float4, Colour };

struct VertexElement {
  uint32_t offset;
  VertexType type;
  VertexUsage usage;
  uint32_t usageIndex;  // 0, or 1 for the second texture coordinate set
};

// Fixed attribute locations, one per semantic, shared by every vertex
// layout, every mesh and every generated vertex stage.
enum VertexAttribute : uint32_t {
  kAttribPosition = 0,  // POSITION and POSITIONT
  kAttribColour = 1,    // COLOR0
  kAttribNormal = 2,    // NORMAL
  kAttribTexCoord0 = 3, // TEXCOORD0
  kAttribTexCoord1 = 4, // TEXCOORD1
  kAttribCount = 5,
};

// Gives kAttribCount when the element has no attribute (an unsupported usage index).
uint32_t AttributeOf(const VertexElement& element);
uint32_t SizeOf(VertexType type);
// Every element has an attribute, no attribute appears twice, no two
// elements overlap.
bool IsValidDeclaration(std::span<const VertexElement> elements);

}  // namespace gfx
