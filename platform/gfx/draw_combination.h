#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/texel_layout.h"
#include "platform/gfx/vertex_format.h"

namespace gfx {

// What a CPU rasteriser builds a program variant for when a draw first uses
// it: the pass, every render state, the vertex layout and, per sampler of
// the pass, the kind of texture bound. Kept as one line of text so the
// combinations a run draws with can be listed in a file and drawn again
// ahead of time (Device::WarmUp).
//
// A texture kind is "-" (none), "t<k>" (a render target 1/k of the back
// buffer's size in both directions) or three letters: p/n for a power of
// two or not in width and height, then m (mip levels) or 1 (one level),
// and a fourth for a texture of narrow texels (TexelLayout): g grey, a grey
// with alpha. The rasteriser builds its variants for the texel format too.
struct DrawCombination {
  std::string effect;
  std::string technique;
  uint32_t pass = 0;
  uint32_t states = 0;  // RenderStateBlock::Word()
  uint32_t stride = 0;
  std::vector<VertexElement> layout;
  std::vector<std::string> textures;  // per sampler unit of the pass

  // Fields separated by tabs; the effect name may hold spaces.
  std::string Format() const;
  // None for a line that is not one Format gives.
  static std::optional<DrawCombination> Parse(std::string_view line);
};

// The kind name of a loaded texture (see DrawCombination).
std::string TextureKind(uint32_t width, uint32_t height, bool mipmapped, TexelLayout layout);
// The layout a kind of three or four letters names.
TexelLayout KindLayout(std::string_view kind);

}  // namespace gfx
