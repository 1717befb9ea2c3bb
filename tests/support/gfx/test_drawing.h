#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/device.h"

// What the GPU tests and the draw benchmarks draw with; free of GoogleTest
// so benchmarks can use it too.
namespace gfxtest {

// The two ways the device gets a 0..1 clip depth: GL clip control, or the
// generated vertex stage remapping depth itself (drivers without clip control).
enum class ClipPath { ClipControl, Emulated };

// A headless device with a back buffer of this size; none, with the reason
// in *error, when no context can be made.
std::unique_ptr<gfx::Device> MakeHeadlessDevice(uint32_t width, uint32_t height, ClipPath path,
                                                std::string* error);

// An RGBA8 picture of this size, every byte 0.
gfx::ImageData SizedImage(uint32_t width, uint32_t height);

// Pre-transformed vertices (PosTCol and the post quad's 32-byte layout).
struct ScreenVertex {
  float x, y, z, w;
  uint32_t colour;
};
struct QuadVertex {
  float x, y, z, w;
  float u0, v0;
  float u1, v1;
};
// Pre-transformed, coloured and textured (the 2D textured layout).
struct TexturedScreenVertex {
  float x, y, z, w;
  uint32_t colour;
  float u, v;
};
// A position-and-colour vertex for the programs with a vertex stage.
struct PosColVertex {
  float x, y, z;
  uint32_t colour;
};

inline constexpr gfx::VertexElement kScreenElements[] = {
    {0, gfx::VertexType::Float4, gfx::VertexUsage::PositionT, 0},
    {16, gfx::VertexType::Colour, gfx::VertexUsage::Colour, 0},
};
inline constexpr gfx::VertexElement kQuadElements[] = {
    {0, gfx::VertexType::Float4, gfx::VertexUsage::PositionT, 0},
    {16, gfx::VertexType::Float2, gfx::VertexUsage::TexCoord, 0},
    {24, gfx::VertexType::Float2, gfx::VertexUsage::TexCoord, 1},
};
inline constexpr gfx::VertexElement kTexturedScreenElements[] = {
    {0, gfx::VertexType::Float4, gfx::VertexUsage::PositionT, 0},
    {16, gfx::VertexType::Colour, gfx::VertexUsage::Colour, 0},
    {20, gfx::VertexType::Float2, gfx::VertexUsage::TexCoord, 0},
};
inline constexpr gfx::VertexElement kPosColElements[] = {
    {0, gfx::VertexType::Float3, gfx::VertexUsage::Position, 0},
    {12, gfx::VertexType::Colour, gfx::VertexUsage::Colour, 0},
};

// A pass without a vertex stage that outputs the vertex colour.
extern const char* const kFlatEffect;
// "PostProcess": copies g_txSrcColor at texcoord 0, linear filtering, clamped.
extern const char* const kCopyEffect;

}  // namespace gfxtest
