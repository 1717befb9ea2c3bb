// Discarding frames: clears and draws leave the picture alone, yet the
// states, parameters and the render target set meanwhile hold afterwards,
// so a frame drawn after discarded ones equals the same frame of a run that
// drew them all.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

using gfx::RenderState;

constexpr uint32_t W = kBackBufferWidth;
constexpr uint32_t H = kBackBufferHeight;
constexpr int kFrames = 10;

// The flat colour times a tint that is set now and then, and kept between.
const char* const kTintEffect = R"(
uniform vec4 g_vTint = {1, 1, 1, 1};
pixel Tinted(in vec4 colour : COLOR0, out vec4 result : COLOR0) { result = colour * g_vTint; }
technique Tinted { pass p0 { pixel = Tinted; } }
)";

class DiscardTest : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    tint = Compile(kTintEffect);
    target = Device().CreateRenderTarget(W, H, gfx::PixelFormat::A8R8G8B8);
    ASSERT_TRUE(tint && target);
  }

  uint32_t Next(uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  }

  // One frame: a clear of whatever target is current, some state changes,
  // perhaps a new tint, overlapping triangles, and perhaps a switch of
  // target for the frames after. Each frame clears before it draws, as the
  // presentation's do, so its picture depends only on what it inherits.
  void Frame(int frame) {
    Device().Clear(gfx::kClearTarget | gfx::kClearDepth, 0xFF000000 | Next(0x1000000), 1.0f);
    const uint32_t counts[] = {2, 2, 2, 4, 4, 2, 256, 8, 3, 2, 2};
    // The last frame changes nothing, so all it has it inherits.
    const uint32_t changes = frame == kFrames - 1 ? 0 : 1 + Next(3);
    for (uint32_t c = 0; c < changes; ++c) {
      const auto which = static_cast<RenderState>(Next(gfx::kRenderStateCount));
      uint32_t value = Next(counts[static_cast<uint32_t>(which)]);
      if (which == RenderState::AlphaRef) value = Next(4) * 64;
      Device().SetRenderState(which, value);
    }
    if (frame < kFrames - 1 && Next(2) == 0) {
      const float values[4] = {Next(256) / 255.0f, Next(256) / 255.0f, Next(256) / 255.0f, Next(256) / 255.0f};
      tint->SetFloatArray("g_vTint", values, 4);
    }
    ASSERT_TRUE(tint->SetTechnique("Tinted"));
    for (int t = 0; t < 12; ++t) {
      const float x = static_cast<float>(Next(W)), y = static_cast<float>(Next(H));
      const float z = static_cast<float>(Next(100)) / 100.0f;
      const uint32_t colour = Next(256) << 24 | Next(256) << 16 | Next(256) << 8 | Next(256);
      std::vector<VertexPosTCol> triangle = {{x, y, z, 1, colour}, {x + 24, y, z, 1, colour}, {x, y + 24, z, 1, colour}};
      if (Next(2) == 0) std::swap(triangle[1], triangle[2]);
      Device().SetVertexDeclaration(screenLayout);
      DrawEveryPass(Device(), *tint, gfx::PrimitiveType::TriangleList, 1, triangle.data(), sizeof(VertexPosTCol));
    }
    // The frame before the last leaves the target current.
    if (frame == kFrames - 2 || (frame < kFrames - 2 && Next(2) == 0)) {
      const bool toTarget = frame == kFrames - 2 || Device().GetRenderTarget(0) == BackBuffer();
      Device().SetRenderTarget(0, toTarget ? target->GetSurfaceLevel(0) : BackBuffer());
    }
  }

  // Every frame, the first `discarded` of them discarded; then what the
  // last frame drew, copied onto the back buffer. `beforeDrawing` gets the
  // back buffer as it stood when discarding ended.
  std::vector<uint8_t> Run(int discarded, std::vector<uint8_t>* beforeDrawing = nullptr) {
    seed = 2024;
    for (uint32_t i = 0; i < gfx::kRenderStateCount; ++i) Device().SetRenderState(static_cast<RenderState>(i), 0u);
    const float white[4] = {1, 1, 1, 1};
    tint->SetFloatArray("g_vTint", white, 4);
    Device().Clear(gfx::kClearTarget, 0xFF808080, 1.0f);
    for (int frame = 0; frame < kFrames; ++frame) {
      if (frame == 0 && discarded > 0) Device().SetDiscard(true);
      if (frame == discarded && discarded > 0) {
        Device().SetDiscard(false);
        if (beforeDrawing) {
          // Read from the back buffer while the target stays current.
          *beforeDrawing = Read();
        }
      }
      Frame(frame);
    }
    Device().SetRenderTarget(0, BackBuffer());
    Device().SetRenderState(RenderState::AlphaBlendEnable, 0u);
    Device().SetRenderState(RenderState::AlphaTestEnable, 0u);
    Device().SetRenderState(RenderState::ZEnable, 0u);
    Device().SetRenderState(RenderState::CullMode, gfx::Cull::None);
    Device().SetRenderState(RenderState::FillMode, gfx::Fill::Solid);
    CopyToCurrentTarget(target, W, H);
    return Read();
  }

  std::shared_ptr<gfx::Effect> tint;
  std::shared_ptr<gfx::Texture> target;
  uint32_t seed = 0;
};

TEST_F(DiscardTest, AFrameAfterDiscardedOnesIsThatOfARunThatDrewThemAll) {
  // The discarding run first, on a program that has never drawn: a tint it
  // failed to upload could not come from an earlier run.
  std::vector<uint8_t> untouched;
  const std::vector<uint8_t> afterDiscarding = Run(kFrames - 1, &untouched);
  const std::vector<uint8_t> drawn = Run(0);
  size_t differing = 0;
  for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != afterDiscarding[i];
  EXPECT_EQ(differing, 0u) << "states, tint or target lost while discarding";

  // Nothing of the discarded frames reached the picture: it is the grey
  // the run began with.
  ASSERT_EQ(untouched.size(), size_t{W} * H * 4);
  for (uint32_t y = 0; y < H; ++y)
    for (uint32_t x = 0; x < W; ++x) ASSERT_EQ(Pixel(untouched, x, y), 0xFF808080u) << x << ", " << y;

  EXPECT_NE(drawn, untouched) << "the check only means something if the last frame drew";
}

// A caller that clears only part of a target relies on what it knows of
// the rest (the post chain clears just the region its last pass drew): the
// parts cleared while discarding are cleared when it ends, one box per
// target around them, and the target bound then stays bound.
TEST_F(DiscardTest, PartialClearsSkippedWhileDiscardingAreMadeWhenItEnds) {
  constexpr uint32_t kBlue = 0xFF0000FF;
  Device().Clear(gfx::kClearTarget, 0xFF808080, 1.0f);
  Device().SetDiscard(true);
  Device().ClearTopLeft(kBlue, 10, 5);
  Device().ClearTopLeft(kBlue, 4, 8);
  const std::shared_ptr<gfx::Surface> other = target->GetSurfaceLevel(0);
  Device().SetRenderTarget(0, other);
  Device().ClearTopLeft(kBlue, 2 * W, 2 * H);
  const std::vector<uint8_t> during = Read();
  Device().SetDiscard(false);
  EXPECT_EQ(Device().GetRenderTarget(0), other);
  const std::vector<uint8_t> after = Read();
  for (uint32_t y = 0; y < H; ++y) {
    for (uint32_t x = 0; x < W; ++x) {
      ASSERT_EQ(Pixel(during, x, y), 0xFF808080u) << "nothing is cleared while discarding";
      ASSERT_EQ(Pixel(after, x, y), x < 10 && y < 8 ? kBlue : 0xFF808080u) << x << ", " << y;
    }
  }
  Device().SetRenderTarget(0, BackBuffer());
  CopyToCurrentTarget(target, W, H);
  EXPECT_EQ(Pixel(Read(), W - 1, H - 1), kBlue) << "the other target is cleared whole";
}

}  // namespace
}  // namespace gfxtest
