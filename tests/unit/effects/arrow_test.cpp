/*
 * Checks the path, the gradual reveal and the drawing of CArrow, a ribbon that is built whole in
 * the constructor and then uncovered over time. The constructor draws on the shared ArrowRandom
 * generator, so the expected numbers hold only from its initial state. Update turns elapsed time
 * into revealedCount, counted in vertices, and Render draws a triangular head and a strip from
 * that count. The draw tests clear the device's calls between Update and Render, so that what they
 * compare comes from Render alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "app/display.h"
#include "effects/arrow.h"
#include "render/camera.h"
#include "tests/support/effects/recorded_scene.h"
#include "tests/support/effects/vertex_pairs.h"
#include "tests/support/gfx/draw_states.h"
#include "tests/support/core/case_name.h"

namespace {

using scenetest::Centre;
using scenetest::RecordedDraw;

// The scene starts each test as at program start: the tests below build
// "the first arrow of a run".
class Arrow : public scenetest::RecordedScene {};

// The direction of the step that leaves pair `step`.
Vector3 StepDirection(const CArrow& arrow, int32_t step) {
  // Dividing by the arrow's scale removes its size and leaves the bare step, which is not unit
  // length in general. It needs pair step + 1, so the last pair has no direction.
  return Scale(Subtract(Centre(arrow, step + 1), Centre(arrow, step)), 1.0f / arrow.arrowScale);
}

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Arrow, FirstArrowOfARunStartsWithItsKnownSegment) {
  CArrow arrow;
  EXPECT_FLOAT_EQ(arrow.arrowScale, 1.0410850f);
  EXPECT_EQ(arrow.vertexCount, 8192);
  EXPECT_EQ(arrow.revealedCount, 0);
  ExpectNear(Centre(arrow, 0), Vector3::Zero, 1e-6f);

  // 21 steps blend toward one target by 1/20 each; the 22nd has a new one.
  const Vector3 turn(0.36168459f, 0.63021290f, 0.5f);
  // The expected direction is rebuilt beside the arrow's own. The first blend moves x from 1 to 1
  // + (0.36168 - 1) / 20 = 0.96808, y to 0.03151 and z to 0.025.
  Vector3 dir = Vector3::UnitX;
  for (int32_t k = 0; k <= 20; ++k) {
    dir = Lerp(dir, turn, 1.0f / 20.0f);
    SCOPED_TRACE(k);
    ExpectNear(StepDirection(arrow, k), dir, 2e-5f);
  }
  // This is what step 21 would be had the target stayed the same; the real step must differ
  // clearly, which shows that a new target was picked.
  const Vector3 sameTarget = Lerp(dir, turn, 1.0f / 20.0f);
  EXPECT_GT(Length(Subtract(StepDirection(arrow, 21), sameTarget)), 1e-3f);

  // Every later draw shows further along: two points of its path.
  ExpectNear(Centre(arrow, 320), Vector3(-201.46977f, 67.095825f, 156.37027f), 0.01f);
  const Vector3 end = Centre(arrow, CArrow::kSteps - 1);
  // The looser tolerance for x fits its size: near 83720 neighbouring floats lie about 0.008
  // apart, and rounding adds up over thousands of steps.
  EXPECT_NEAR(end.x, -83720.04f, 1.0f);
  EXPECT_NEAR(end.y, -127.79333f, 0.05f);
  EXPECT_NEAR(end.z, 2121.3682f, 0.05f);
}

TEST_F(Arrow, RibbonIsFourScalesWideAcrossItsPath) {
  CArrow arrow;
  for (int32_t k : {0, 1, 100, 2000, 4095}) {
    SCOPED_TRACE(k);
    // Pair k fills vertices 2k and 2k + 1, so pair 100 is vertices 200 and 201.
    const size_t left = static_cast<size_t>(2 * k);
    const Vector3 leftMinusRight = Subtract(arrow.vertices[left].position, arrow.vertices[left + 1].position);
    EXPECT_NEAR(Length(leftMinusRight), 4.0f * arrow.arrowScale, 1e-3f);
    EXPECT_EQ(leftMinusRight.z, 0.0f) << "the width lies flat";
    if (k < 4095) {
      // The first vertex of each pair lies to the left of the way ahead.
      const Vector3 ahead = StepDirection(arrow, k);
      EXPECT_GT(Cross(ahead, leftMinusRight).z, 0.0f);
    }
  }
  for (size_t i = 0; i < arrow.vertices.size(); ++i) {
    // The ribbon's 8192 vertices are opaque white, and whatever the buffer holds beyond them must
    // stay zero.
    EXPECT_EQ(arrow.vertices[i].colour, i < 8192 ? 0xFFFFFFFFu : 0u) << i;
  }
}

TEST_F(Arrow, HeadsOutAlongXThenClimbsAndCurlsBack) {
  CArrow arrow;
  EXPECT_GT(Centre(arrow, 20).x, 10.0f);
  // The height has to rise at every step, not just overall, while x first runs past 10 and then
  // ends far on the negative side.
  for (int32_t k = 1; k < CArrow::kSteps; ++k) ASSERT_GT(Centre(arrow, k).z, Centre(arrow, k - 1).z) << k;
  EXPECT_LT(Centre(arrow, CArrow::kSteps - 1).x, -1000.0f);
}

TEST_F(Arrow, ArrowsOfARunShareOneGenerator) {
  // The first three arrows of a run, whatever builds them.
  const float scales[] = {1.0410850f, 1.0489433f, 0.82611585f};
  std::vector<std::unique_ptr<CArrow>> arrows;
  for (float scale : scales) {
    arrows.push_back(std::make_unique<CArrow>());
    EXPECT_FLOAT_EQ(arrows.back()->arrowScale, scale) << arrows.size();
  }
  // Putting the generator back to its initial state must reproduce the first arrow, so the path
  // depends on no other hidden state.
  ArrowRandom.state = CRandom::kInitialState;
  CArrow again;
  // The stride of 997 is odd, so the samples alternate between left and right vertices along the
  // whole ribbon.
  for (size_t i = 0; i < again.vertices.size(); i += 997) {
    EXPECT_EQ(again.vertices[i].position.x, arrows[0]->vertices[i].position.x) << i;
  }
}

struct RevealCase {
  const char* name;
  std::vector<float> deltas;
  int32_t revealedCount;
};

void PrintTo(const RevealCase& c, std::ostream* out) {
  for (float dt : c.deltas) *out << dt << " ";
  *out << "-> " << c.revealedCount;
}

class ArrowReveal : public Arrow, public ::testing::WithParamInterface<RevealCase> {};

// Time counts in whole sixtieths, each worth two pairs or 4 vertices, and the remainder is kept:
// one update of 10 ms reveals nothing, a second brings 20 ms and so 4 vertices.
TEST_P(ArrowReveal, TwoStepsEverySixtiethNeverPastTheEnd) {
  CArrow arrow;
  // Long enough that ordinary deltas do not expire the arrow. The largest cases exceed even this
  // and must still give the full count.
  arrow.SetDuration(100000.0f);
  for (float dt : GetParam().deltas) arrow.Update(dt);
  EXPECT_EQ(arrow.revealedCount, GetParam().revealedCount);
}

constexpr float kSixtieth = 1.0f / 60.0f;

// One second is 60 sixtieths, so 240 vertices, and 34 s give 8160. At 34.14 s the sum would be
// 8192, which is held at 8188, two pairs short of the end. The huge and infinite deltas show that
// the limit also holds for values no int32_t could take.
INSTANTIATE_TEST_SUITE_P(Deltas, ArrowReveal,
                         ::testing::Values(RevealCase{"OneSixtieth", {kSixtieth}, 4}, RevealCase{"TenMs", {0.01f}, 0},
                                           RevealCase{"TwoTenMs", {0.01f, 0.01f}, 4},
                                           RevealCase{"ThreeSixtieths", {kSixtieth, kSixtieth, kSixtieth}, 12},
                                           RevealCase{"OneSecond", {1.0f}, 240},
                                           RevealCase{"ThirtyFour", {34.0f}, 8160},
                                           RevealCase{"PastTheEnd", {34.14f}, 8188},
                                           RevealCase{"Million", {1e6f}, 8188},
                                           RevealCase{"Huge", {1e30f}, 8188},
                                           RevealCase{"Infinite", {std::numeric_limits<float>::infinity()}, 8188},
                                           RevealCase{"ThreeLong", {30.0f, 30.0f, 30.0f}, 8188}),
                         CaseName());

TEST_F(Arrow, FirstStepDrawsTheHeadAtTheOriginAndAShortStrip) {
  CArrow arrow;
  arrow.SetDuration(100000.0f);
  arrow.Update(kSixtieth);
  ASSERT_EQ(arrow.revealedCount, 4);
  CCamera* camera = GetCurrentCamera();
  ASSERT_NE(camera, nullptr);
  Device().ClearCalls();
  arrow.Render();

  // Both draws flat-shaded, unculled, in the coloured layout, with the
  // camera's view and projection and the identity as the model.
  const std::vector<gfxtest::DrawState> states = gfxtest::DrawStates(Device().Calls());
  ASSERT_EQ(states.size(), 2u);
  using gfxtest::FloatsOf;
  for (const gfxtest::DrawState& state : states) {
    EXPECT_EQ(state.effect, "Data\\FlatShaded.fx");
    EXPECT_EQ(state.technique, "RenderFlatShaded");
    EXPECT_EQ(state.pass, 0);
    EXPECT_EQ(state.renderStates, (gfxtest::StateValues{{"CullMode", "None"}}));
    EXPECT_EQ(state.vertexDeclaration, gfx::RecordingDevice::LabelOf(GetVertexLayout(PosCol).get()));
    EXPECT_EQ(state.Floats("g_mModel"), FloatsOf(Matrix4::Identity));
    EXPECT_EQ(state.Floats("g_mView"), FloatsOf(camera->GetView()));
    EXPECT_EQ(state.Floats("g_mProj"), FloatsOf(camera->GetProjection()));
    EXPECT_EQ(state.Floats("g_mModelView"), FloatsOf(camera->GetView())) << "the model is the identity: model x view is the view";
  }
  // The stride of 16 bytes is three position floats and a colour. A strip of n triangles reads n +
  // 2 vertices, so 3 triangles for 4 revealed vertices touch 5.
  EXPECT_EQ(states[0].draw.ToString(), "DrawPrimitiveUP(TriangleList, 1, 16)");
  EXPECT_EQ(states[1].draw.ToString(), "DrawPrimitiveUP(TriangleStrip, 3, 16)");

  const std::vector<RecordedDraw> draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  // The head: its base across the first pair, centred on the origin, twice
  // the ribbon's width; its tip 8 scales toward the second pair.
  const float s = arrow.arrowScale;
  const Vector3 across = Normalized(Subtract(arrow.vertices[0].position, arrow.vertices[1].position));
  // The first pair is centred on the origin, so the centre of the second pair is already the
  // direction between them.
  const Vector3 forward = Normalized(Centre(arrow, 1));
  // The order is right corner, tip, left corner. Four scales to either side make a base of 8,
  // against the ribbon's 4.
  const Vector3 head[3] = {Scale(across, -4.0f * s), Scale(forward, 8.0f * s), Scale(across, 4.0f * s)};
  ASSERT_EQ(draws[0].floats.size(), 12u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(Vector3(draws[0].floats[4 * i], draws[0].floats[4 * i + 1], draws[0].floats[4 * i + 2]), head[i],
               1e-5f);
    // The words are the same vertex data read as bits, needed because the colour in every fourth
    // slot is not a float.
    EXPECT_EQ(draws[0].words[4 * i + 3], 0xFFFFFFFFu);
  }
  // The strip reads one vertex past the two revealed pairs.
  ASSERT_EQ(draws[1].floats.size(), 5u * 4u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(draws[1].floats[4 * i], arrow.vertices[static_cast<size_t>(i)].position.x) << i;
    EXPECT_EQ(draws[1].floats[4 * i + 2], arrow.vertices[static_cast<size_t>(i)].position.z) << i;
  }
}

TEST_F(Arrow, DrawsNothingBeforeTheFirstStep) {
  CArrow arrow;
  arrow.SetDuration(100000.0f);
  // 10 ms is less than one sixtieth, so no pair is revealed, and the head must be held back as
  // well as the strip.
  arrow.Update(0.01f);
  Device().ClearCalls();
  arrow.Render();
  EXPECT_TRUE(Draws().empty());
}

TEST_F(Arrow, LongestRibbonDrawsAllButItsLastPair) {
  CArrow arrow;
  arrow.SetDuration(100000.0f);
  arrow.Update(1000.0f);
  Device().ClearCalls();
  arrow.Render();
  const std::vector<RecordedDraw> draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  // 8188 revealed vertices give 8187 triangles, which read 8189 vertices and so stay inside the
  // 8192 that were built.
  EXPECT_EQ(draws[1].primitiveCount, 8187u);
  // The head sits on the pair two before the last drawn, pointing at the next.
  const Vector3 tip(draws[0].floats[4], draws[0].floats[5], draws[0].floats[6]);
  // The head's pair is revealedCount / 2 - 2: 8188 / 2 - 2 = 4092 here, and 4 / 2 - 2 = 0 for the
  // first step.
  const Vector3 base = Centre(arrow, 4092);
  ExpectNear(Normalized(Subtract(tip, base)), Normalized(Subtract(Centre(arrow, 4093), base)), 1e-4f);
}

}  // namespace
