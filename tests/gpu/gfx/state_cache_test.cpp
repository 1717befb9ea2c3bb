// The state cache: whatever sequence of states and draws, skipping the
// unchanged states must give the picture that applying every state gives,
// also with warm-ups (Device::WarmUp) drawing between the draws.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/draw_combination.h"
#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

using gfx::RenderState;

constexpr uint32_t W = kBackBufferWidth;
constexpr uint32_t H = kBackBufferHeight;

class StateCacheTest : public GpuTest {
 protected:
  // A fixed pseudo-random run of state changes (often repeating the value
  // already set, often setting one back) and overlapping draws.
  std::vector<uint8_t> Run(bool forceAll, bool warmUps = false) {
    // Both runs start from the same states.
    for (uint32_t i = 0; i < gfx::kRenderStateCount; ++i) Device().SetRenderState(static_cast<RenderState>(i), 0u);
    Device().SetForceAllStates(forceAll);
    Device().Clear(gfx::kClearTarget | gfx::kClearDepth, 0xFF204060, 1.0f);
    uint32_t state = 12345;
    auto next = [&](uint32_t range) {
      state = state * 1103515245u + 12345u;
      return (state >> 16) % range;
    };
    const uint32_t counts[] = {2, 2, 2, 4, 4, 2, 256, 8, 3, 2, 2};
    for (int step = 0; step < 300; ++step) {
      const uint32_t changes = next(3);
      for (uint32_t c = 0; c < changes; ++c) {
        const auto which = static_cast<RenderState>(next(gfx::kRenderStateCount));
        uint32_t value = next(counts[static_cast<uint32_t>(which)]);
        if (which == RenderState::AlphaRef) value = next(4) * 64;
        Device().SetRenderState(which, value);
      }
      const float x = static_cast<float>(next(W)), y = static_cast<float>(next(H));
      const float z = static_cast<float>(next(100)) / 100.0f;
      const uint32_t colour = next(256) << 24 | next(256) << 16 | next(256) << 8 | next(256);
      const bool clockwise = next(2) == 0;
      std::vector<VertexPosTCol> triangle = {{x, y, z, 1, colour}, {x + 20, y, z, 1, colour}, {x, y + 20, z, 1, colour}};
      if (!clockwise) std::swap(triangle[1], triangle[2]);
      DrawScreen(*flat, "Flat", gfx::PrimitiveType::TriangleList, triangle);
      if (next(40) == 0) Device().Clear(gfx::kClearDepth, 0, 1.0f);
      if (warmUps && step % 25 == 0) Device().WarmUp(WarmUpList(step));
    }
    Device().SetForceAllStates(false);
    return Read();
  }

  // Combinations not drawn before (the states vary with the step): both
  // test effects, a texture of each kind and one effect that is not there.
  static std::string WarmUpList(int step) {
    const uint32_t states = gfx::RenderStateBlock::FromWord(static_cast<uint32_t>(step) * 2654435761u).Word();
    const gfx::DrawCombination lines[] = {
        {"test.fx", "Flat", 0, states, sizeof(VertexPosTCol), {std::begin(kPosTColElements), std::end(kPosTColElements)}, {}},
        {"test.fx", "PostProcess", 0, states, sizeof(QuadVertex), {std::begin(kQuadElements), std::end(kQuadElements)},
         {step % 2 ? "ppm" : "t1"}},
        {"test.fx", "PostProcess", 0, states ^ 4u, sizeof(QuadVertex),
         {std::begin(kQuadElements), std::end(kQuadElements)}, {"nn1"}},
        {"absent.fx", "Flat", 0, states, sizeof(VertexPosTCol), {std::begin(kPosTColElements), std::end(kPosTColElements)}, {}},
    };
    std::string list;
    for (const gfx::DrawCombination& line : lines) list += line.Format() + "\n";
    return list;
  }
};

TEST_F(StateCacheTest, CachedStatesGiveThePictureOfForcedStates) {
  const std::vector<uint8_t> forced = Run(true);
  const std::vector<uint8_t> cached = Run(false);
  size_t differing = 0;
  for (size_t i = 0; i < forced.size(); ++i) differing += forced[i] != cached[i];
  EXPECT_EQ(differing, 0u);
  // The run is only a check if it drew something.
  EXPECT_NE(forced, std::vector<uint8_t>(forced.size(), 0));
}

TEST_F(StateCacheTest, WarmUpsBetweenDrawsLeaveThePictureOfForcedStates) {
  const std::vector<uint8_t> forced = Run(true);
  const std::vector<uint8_t> warmed = Run(false, true);
  size_t differing = 0;
  for (size_t i = 0; i < forced.size(); ++i) differing += forced[i] != warmed[i];
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace gfxtest
