// What the device reports as drawn without a warm-up, which the run test
// relies on to name the combinations a list misses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/draw_combination.h"
#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

using gfx::RenderState;

class DrawCombinationsTest : public GpuTest {
 protected:
  // A flat triangle with this alpha-reference value: each value is a
  // combination of its own (every state is part of it).
  void DrawFlat(gfx::Effect& effect, uint32_t alphaRef) {
    Device().SetRenderState(RenderState::AlphaRef, alphaRef);
    DrawScreen(effect, "Flat", gfx::PrimitiveType::TriangleList,
               {{0, 0, 0, 1, 0xFFFFFFFF}, {20, 0, 0, 1, 0xFFFFFFFF}, {0, 20, 0, 1, 0xFFFFFFFF}});
  }
  // The line of that draw: the fixture's states with this reference.
  std::string Line(uint32_t alphaRef) {
    gfx::RenderStateBlock states;
    for (uint32_t i = 0; i < gfx::kRenderStateCount; ++i)
      states.Set(static_cast<RenderState>(i), Device().GetRenderState(static_cast<RenderState>(i)));
    states.Set(RenderState::AlphaRef, alphaRef);
    return gfx::DrawCombination{"test.fx", "Flat", 0, states.Word(), sizeof(VertexPosTCol),
                                {std::begin(kPosTColElements), std::end(kPosTColElements)}, {}}
        .Format();
  }
  bool Reported(const std::string& entry) {
    const std::vector<std::string> missed = Device().UnwarmedDrawCombinations();
    return std::find(missed.begin(), missed.end(), entry) != missed.end();
  }
};

TEST_F(DrawCombinationsTest, ReportsWhatTheListMissesAndWhatCameAfterWarmUp) {
  // Reference values no other test draws with.
  const std::string listed = Line(201), unlisted = Line(202), late = Line(203);
  Device().WarmUp(listed + "\n" + late + "\n");
  DrawFlat(*flat, 201);
  DrawFlat(*flat, 202);
  EXPECT_FALSE(Reported("not listed: " + listed));
  EXPECT_TRUE(Reported("not listed: " + unlisted));

  // A program made after the end was never drawn with ahead, listed or not;
  // one the warm-up drew with is fine after it.
  Device().EndWarmUp();
  const std::shared_ptr<gfx::Effect> lateFlat = Compile(std::string("uniform float g_fUnused;\n") + kFlatEffect);
  DrawFlat(*flat, 203);
  EXPECT_FALSE(Reported("drawn by an effect made after the warm-up: " + late));
  DrawFlat(*lateFlat, 201);
  EXPECT_TRUE(Reported("drawn by an effect made after the warm-up: " + listed));
}

}  // namespace
}  // namespace gfxtest
