#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/gfx/gpu_fixture.h"
#include "tests/support/shaders/cpu_texture.h"

namespace shadertest {

// Where a full-target post quad is drawn and which part of its source it
// reads, as fractions of the target: the down filter reads all of it into
// a quarter, the quarter-size passes read and write a quarter, the up
// filter enlarges a quarter to the whole target.
struct QuadShape {
  float coverX, coverY;  // right and bottom edge of the quad
  float texU, texV;      // texture coordinate set 0 at that edge; set 1 always reaches 1
};
inline constexpr QuadShape kWholeTarget{1, 1, 1, 1};
inline constexpr QuadShape kReduceToQuarter{0.25f, 0.25f, 1, 1};
inline constexpr QuadShape kWithinQuarter{0.25f, 0.25f, 0.25f, 0.25f};
inline constexpr QuadShape kEnlargeQuarter{1, 1, 0.25f, 0.25f};

// Texture coordinates at one pixel centre.
struct PixelCoords {
  uint32_t x, y;
  float u0, v0;  // set 0
  float u1, v1;  // set 1
};

// The effect programs of data/ drawn on the headless device, with their
// pixels compared to what the CPU computes for them.
class ProgramTest : public gfxtest::GpuTest {
 protected:
  // A render target of the back buffer's size holding the picture byte for
  // byte: sources are targets, as in the post chain, so they have one level.
  std::shared_ptr<gfx::Texture> AsRenderTarget(const gfx::ImageData& image);

  // The post quad of the given shape (pre-transformed, z = 0.5) through
  // every pass of the effect's selected technique, onto the back buffer.
  void DrawPostQuad(gfx::Effect& effect, const QuadShape& shape);

  // Compares the pixels of the back buffer that the shape covers with the
  // expected colour at each, within one step of 255 per channel; failures
  // name the first few pixels.
  void ExpectPixels(const QuadShape& shape, const std::function<Colour(const PixelCoords&)>& expected);
};

}  // namespace shadertest
