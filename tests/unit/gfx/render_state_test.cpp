// The one-word state block behind the state cache.
#include <gtest/gtest.h>

#include "platform/gfx/render_state.h"

namespace gfx {
namespace {

// Defaults() differs from a default-constructed block, which the next test expects to read 0 in
// its states: here depth testing and writing are on, SrcBlend is One and CullMode is CCW.
TEST(RenderStateBlock, StartsAtTheDeviceDefaults) {
  const RenderStateBlock d = RenderStateBlock::Defaults();
  EXPECT_EQ(d.Get(RenderState::ZEnable), 1u);
  EXPECT_EQ(d.Get(RenderState::ZWriteEnable), 1u);
  EXPECT_EQ(d.Get(RenderState::AlphaBlendEnable), 0u);
  EXPECT_EQ(d.Get(RenderState::SrcBlend), static_cast<uint32_t>(Blend::One));
  EXPECT_EQ(d.Get(RenderState::DestBlend), static_cast<uint32_t>(Blend::Zero));
  EXPECT_EQ(d.Get(RenderState::AlphaTestEnable), 0u);
  EXPECT_EQ(d.Get(RenderState::AlphaFunc), static_cast<uint32_t>(Compare::Always));
  EXPECT_EQ(d.Get(RenderState::CullMode), static_cast<uint32_t>(Cull::CCW));
  EXPECT_EQ(d.Get(RenderState::FillMode), static_cast<uint32_t>(Fill::Solid));
}

TEST(RenderStateBlock, EachStateKeepsItsValueAndIgnoresOnesItLacks) {
  // The largest value of each state, set one by one: none may spill into another.
  const uint32_t largest[kRenderStateCount] = {1, 1, 1, 3, 3, 1, 255, 7, 2, 1, 1};
  RenderStateBlock block;
  // The inner loops check both sides of the state just set. The 255 written at i = 6, for example,
  // must leave the 3 at index 4 readable and index 7 still at 0.
  for (uint32_t i = 0; i < kRenderStateCount; ++i) {
    block.Set(static_cast<RenderState>(i), largest[i]);
    for (uint32_t j = 0; j <= i; ++j)
      EXPECT_EQ(block.Get(static_cast<RenderState>(j)), largest[j]) << RenderStateName(static_cast<RenderState>(j));
    for (uint32_t j = i + 1; j < kRenderStateCount; ++j) EXPECT_EQ(block.Get(static_cast<RenderState>(j)), 0u);
  }
  const RenderStateBlock before = block;
  // Cutting a value to its field would not be enough: 256 in eight bits would turn AlphaRef into
  // 0, and 3 still fits the two bits CullMode needs. Set has to compare and refuse.
  block.Set(RenderState::CullMode, 3);
  block.Set(RenderState::AlphaRef, 256);
  block.Set(RenderState::SrcBlend, 4);
  EXPECT_EQ(block, before) << "out-of-range values leave the state as it was";
  // Truth states differ from the numbered ones above: 5 is accepted and stored as 1, not refused.
  block.Set(RenderState::ZEnable, 5);
  EXPECT_EQ(block.Get(RenderState::ZEnable), 1u) << "any non-zero truth value is true";
}

}  // namespace
}  // namespace gfx
