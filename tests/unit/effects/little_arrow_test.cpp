/*
 * Tests CLittleArrow from construction to retirement: its random shape values, the ribbon Update
 * lays, the draws Render makes of it, and the end of its time. Update turns elapsed time into
 * length at 200 steps a second and whole steps into pairs of vertices; Render places the head from
 * the last two pairs. The tests of drawing therefore call Update first, then clear the recording
 * device so that the record holds Render's calls alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "render/device_context.h"
#include "core/effect_class.h"
#include "effects/little_arrow.h"
#include "render/camera.h"
#include "tests/support/effects/effect_scene.h"
#include "tests/support/effects/vertex_pairs.h"
#include "tests/support/gfx/draw_states.h"
#include "tests/support/core/case_name.h"

namespace {

using scenetest::Centre;
using scenetest::RecordedDraw;

constexpr float kSixtieth = 1.0f / 60.0f;
constexpr float kPi = 3.1415927f;

// As at program start: "the first little arrow of a run".
class LittleArrow : public scenetest::EffectScene<CLittleArrow, EffectClassId::LittleArrow> {};

// The constructor takes two numbers from LittleArrowRandom, widthScale before phase: the first
// arrow uses 23935 and 35460, the second 31780 and 53418. The test needs the generator in its
// initial state, and another draw in between would shift the values that follow.
TEST_F(LittleArrow, ArrowsOfARunDrawTheirShapeFromOneGenerator) {
  CLittleArrow first(Vector3::Zero, 0.0f);
  EXPECT_FLOAT_EQ(first.widthScale, 1.3652247f);  // 23935 / 65535 + 1
  EXPECT_FLOAT_EQ(first.phase, 1.0821699f);       // 2 * 35460 / 65535
  CLittleArrow second(Vector3::Zero, 0.0f);
  EXPECT_FLOAT_EQ(second.widthScale, 31780.0f / 65535.0f + 1.0f);
  EXPECT_FLOAT_EQ(second.phase, 2.0f * 53418.0f / 65535.0f);
  EXPECT_EQ(first.vertices.size(), 802u);
  EXPECT_EQ(first.length, 0.0f);
  EXPECT_EQ(first.vertexCount, 0);
}

TEST_F(LittleArrow, OneMadeByTheRegistryDrawsNoRandomNumbersAndStillWorks) {
  CLittleArrow* arrow = Start(8.0f);
  ASSERT_NE(arrow, nullptr);
  // An untouched state means the next arrow built with a base and heading still gets the first
  // numbers of the sequence.
  EXPECT_EQ(LittleArrowRandom.state, CRandom::kInitialState);
  EXPECT_EQ(arrow->vertices.size(), 802u);
  arrow->Update(0.5f);
  EXPECT_EQ(arrow->vertexCount, 200);
  Device().ClearCalls();
  arrow->Render();
  EXPECT_EQ(Draws().size(), 2u);
  // From the origin along +y.
  EXPECT_GT(Centre(*arrow, 99).y, 1.0f);
}

struct GrowthCase {
  const char* name;
  std::vector<float> deltas;
  float length;
  int32_t vertexCount;
};

void PrintTo(const GrowthCase& c, std::ostream* out) {
  for (float dt : c.deltas) *out << dt << " ";
  *out << "-> " << c.length;
}

class LittleArrowGrowth : public LittleArrow, public ::testing::WithParamInterface<GrowthCase> {};

// The fraction of a step is kept in length between frames, and two vertices are laid per whole
// step. Uneven goes 0.8, 3.4, 53.4, 53.5, so its first frame lays nothing and it ends with 53
// pairs, 106 vertices.
TEST_P(LittleArrowGrowth, TwoHundredStepsASecondUpTo400) {
  CLittleArrow arrow(Vector3(1.0f, 2.0f, 3.0f), 0.5f);
  arrow.SetDuration(8.0f);
  for (float dt : GetParam().deltas) arrow.Update(dt);
  EXPECT_FLOAT_EQ(arrow.length, GetParam().length);
  EXPECT_EQ(arrow.vertexCount, GetParam().vertexCount);
}

// Laid a frame at a time, the ribbon is byte for byte the one laid at once
// at the same length: what a run started part-way draws depends on it.
TEST_P(LittleArrowGrowth, GrownAFrameAtATimeIsTheRibbonLaidAtOnce) {
  CLittleArrow grown(Vector3(1.0f, 2.0f, 3.0f), 0.5f);
  grown.SetDuration(8.0f);
  for (float dt : GetParam().deltas) grown.Update(dt);

  CLittleArrow atOnce(grown.basePosition, grown.heading);
  // The constructor gave atOnce random values of its own, so both are copied to make the shapes
  // comparable.
  atOnce.widthScale = grown.widthScale;
  atOnce.phase = grown.phase;
  atOnce.SetDuration(8.0f);
  // With the length set by hand, a zero delta adds no growth but still lays the pairs missing up
  // to that length, here from an empty ribbon in one call.
  atOnce.length = grown.length;
  atOnce.Update(0.0f);
  ASSERT_EQ(atOnce.vertexCount, grown.vertexCount);
  for (int32_t i = 0; i < grown.vertexCount; ++i) {
    const size_t v = static_cast<size_t>(i);
    // Identical bits are asked for, with no float tolerance. The 24-byte vertex has no padding
    // that could differ.
    ASSERT_EQ(std::memcmp(&grown.vertices[v], &atOnce.vertices[v], sizeof(VertexPosColTex)), 0) << "vertex " << i;
  }
}

std::vector<float> Frames(int count, float dt) { return std::vector<float>(static_cast<size_t>(count), dt); }

// The limit is met in several ways: 2 s lands on 400 steps, 1.9 s then 7 s overshoots from 380,
// and 1e30 s would be 2e32 steps if not held. FourMs stays below one step and lays no pair.
INSTANTIATE_TEST_SUITE_P(Deltas, LittleArrowGrowth,
                         ::testing::Values(GrowthCase{"OneSixtieth", {kSixtieth}, 200.0f / 60.0f, 6},
                                           GrowthCase{"FourMs", {0.004f}, 0.8f, 0},
                                           GrowthCase{"TenMs", {0.01f}, 2.0f, 4},
                                           GrowthCase{"Sixtieths2s", Frames(120, kSixtieth), 400.0f, 800},
                                           GrowthCase{"TwoSeconds", {2.0f}, 400.0f, 800},
                                           GrowthCase{"TwoLong", {1.9f, 7.0f}, 400.0f, 800},
                                           GrowthCase{"Uneven", {0.004f, 0.013f, 0.25f, 0.0005f, 0.0f}, 53.5f, 106},
                                           GrowthCase{"Fiftieths", Frames(77, 0.02f), 308.0f, 616},
                                           GrowthCase{"Huge", {1e30f}, 400.0f, 800}),
                         CaseName());

TEST_F(LittleArrow, GrowsFromItsBaseAlongItsHeadingWideningTowardTheTip) {
  for (float heading : {0.0f, kPi / 2.0f, kPi, -2.0f}) {
    SCOPED_TRACE(heading);
    const Vector3 base(5.0f, -3.0f, 0.5f);
    CLittleArrow arrow(base, heading);
    arrow.SetDuration(8.0f);
    arrow.Update(2.0f);
    ASSERT_EQ(arrow.vertexCount, 800);
    // Both vertices of the first pair sit on the base.
    EXPECT_EQ(arrow.vertices[0].position.x, base.x);
    EXPECT_EQ(arrow.vertices[1].position.y, base.y);
    const Vector3 way = Subtract(Centre(arrow, 399), base);
    // Heading turns from +y toward +x, so the sine goes to x and the cosine to y: 0 points along
    // +y, pi / 2 along +x.
    const Vector3 heading3(std::sin(heading), std::cos(heading), 0.0f);
    // The ribbon need not be straight, so its end may lie up to 60 degrees off the heading: cos 60
    // is 0.5.
    EXPECT_GT(way.x * heading3.x + way.y * heading3.y, 0.5f * Length(way)) << "it grows along its heading";
    // Its path: 0.03 x widthScale per step at the base, tapering to nothing.
    float path = 0.0f;
    for (int32_t i = 0; i < 399; ++i) path += Length(Subtract(Centre(arrow, i + 1), Centre(arrow, i)));
    float expected = 0.0f;
    // Step 0 is 0.03 x widthScale long and step 200 half that. With a widthScale of 1 the 399 gaps
    // add up to about 6.01.
    for (int32_t i = 0; i < 399; ++i) expected += (1.0f - static_cast<float>(i) / 400.0f) * 0.03f * arrow.widthScale;
    EXPECT_NEAR(path, expected, 1e-3f);
    for (int32_t i : {0, 100, 399}) {
      const float halfWidth = 0.5f * Length(Subtract(arrow.vertices[static_cast<size_t>(2 * i)].position,
                                                     arrow.vertices[static_cast<size_t>(2 * i + 1)].position));
      // Half the width grows linearly from nothing: 0.025 at pair 100, 0.09975 at pair 399.
      EXPECT_NEAR(halfWidth, 0.1f * static_cast<float>(i) / 400.0f, 1e-5f) << i;
    }
    for (int32_t i = 0; i < 800; ++i) ASSERT_EQ(arrow.vertices[static_cast<size_t>(i)].colour, 0x80B4B4B4u) << i;
  }
}

TEST_F(LittleArrow, DrawsHeadThenRibbonInHalfTransparentGrey) {
  CLittleArrow arrow(Vector3::Zero, 1.0f);
  arrow.SetDuration(8.0f);
  arrow.Update(kSixtieth);
  // A sixtieth of a second is 3.33 steps, so pairs 0, 1 and 2 exist; the head below is worked out
  // from pairs 1 and 2.
  ASSERT_EQ(arrow.vertexCount, 6);
  Device().ClearCalls();
  arrow.Render();
  // Both draws flat-shaded, depth-tested and blended, in the coloured
  // textured layout, through the camera.
  const std::vector<gfxtest::DrawState> states = gfxtest::DrawStates(Device().Calls());
  ASSERT_EQ(states.size(), 2u);
  CCamera* camera = GetCurrentCamera();
  for (const gfxtest::DrawState& state : states) {
    EXPECT_EQ(state.effect, "Data\\FlatShaded.fx");
    EXPECT_EQ(state.technique, "RenderFlatShaded");
    EXPECT_EQ(state.pass, 0);
    EXPECT_EQ(state.renderStates,
              (gfxtest::StateValues{{"ZEnable", "true"}, {"ZWriteEnable", "true"}, {"AlphaBlendEnable", "true"}}));
    EXPECT_EQ(state.vertexDeclaration, gfx::RecordingDevice::LabelOf(GetVertexLayout(PosColTex).get()));
    EXPECT_EQ(state.Floats("g_mView"), gfxtest::FloatsOf(camera->GetView()));
    EXPECT_EQ(state.Floats("g_mProj"), gfxtest::FloatsOf(camera->GetProjection()));
    EXPECT_EQ(state.Floats("g_mModel").size(), 16u);
    EXPECT_EQ(state.Floats("g_mModelView").size(), 16u);
  }
  EXPECT_EQ(states[0].draw.ToString(), "DrawPrimitiveUP(TriangleList, 1, 24)");
  EXPECT_EQ(states[1].draw.ToString(), "DrawPrimitiveUP(TriangleStrip, 4, 24)");

  // The head: its base across the second-to-last pair, its tip along the
  // ribbon toward the last pair, as long as its base is wide.
  const std::vector<RecordedDraw> draws = Draws();
  const Vector3 s = Centre(arrow, 1);
  const Vector3 across = Normalized(Subtract(arrow.vertices[2].position, arrow.vertices[3].position));
  const Vector3 forward = Normalized(Subtract(Centre(arrow, 2), s));
  // The base reaches 0.15 to either side of pair 1, which makes it 0.3 wide, the same as the
  // distance to the tip.
  const Vector3 head[3] = {Subtract(s, Scale(across, 0.15f)), Add(s, Scale(forward, 0.3f)),
                           Add(s, Scale(across, 0.15f))};
  ASSERT_EQ(draws[0].floats.size(), 18u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(draws[0].floats[6 * i], head[i].x, 1e-6f);
    EXPECT_NEAR(draws[0].floats[6 * i + 1], head[i].y, 1e-6f);
    EXPECT_NEAR(draws[0].floats[6 * i + 2], head[i].z, 1e-6f);
    EXPECT_EQ(draws[0].words[6 * i + 3], 0x80B4B4B4u);
  }
  ASSERT_EQ(draws[1].floats.size(), 6u * 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(draws[1].floats[6 * i], arrow.vertices[i].position.x) << i;
}

TEST_F(LittleArrow, TooShortARibbonDrawsNothing) {
  CLittleArrow arrow(Vector3::Zero, 0.0f);
  arrow.SetDuration(8.0f);
  arrow.Update(0.009f);
  // 1.8 steps leave a single pair, and the head needs two to find its direction. Render then makes
  // no device call, not even to set a state.
  ASSERT_EQ(arrow.vertexCount, 2);
  Device().ClearCalls();
  arrow.Render();
  EXPECT_TRUE(Device().Calls().empty());
}

TEST_F(LittleArrow, RetiresItselfAfterItsTime) {
  auto* arrow = new CLittleArrow(Vector3::Zero, 0.0f);
  demo->AddEffect(arrow);
  arrow->SetDuration(8.0f);
  // Four frames of 2 s use up the 8 s exactly, without rounding, and the arrow stays; it retires
  // once its time falls below zero.
  for (int frame = 0; frame < 4; ++frame) arrow->Update(2.0f);
  EXPECT_FALSE(Retired(arrow));
  arrow->Update(kSixtieth);
  EXPECT_TRUE(Retired(arrow));
}

}  // namespace
