/*
 * Runs the zooming picture sequence through its five stages and checks clocks, curves, matrices
 * and draws. A stage first holds, then runs two clocks: one for turn and pan, and a slower one for
 * scale. Their eased progress feeds a zoom matrix that carries the next layer to where the current
 * one stood. Frame sets the frame time, updates, renders and turns the recorded calls into a list
 * of image and matrix pairs. Tests that begin in a later stage call EnterStage and then set the
 * clocks, in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "assets/assets.h"
#include "render/texture.h"
#include "core/effect_class.h"
#include "effects/strip.h"
#include "effects/zoom_text.h"
#include "platform/gfx/recording_device.h"
#include "render/camera.h"
#include "tests/support/effects/effect_scene.h"
#include "tests/support/effects/scene_data.h"
#include "tests/support/core/case_name.h"

namespace {

constexpr TextureId kImages[] = {TextureId::LastScreen01, TextureId::LastScreen02, TextureId::LastScreen03};
constexpr float kFrame = 1.0f / 60.0f;

// A layer as drawn: its image and its model matrix.
struct DrawnLayer {
  int32_t textureId;
  Matrix4 model;
};

// How much two matrices differ, relative to the larger's size.
float RelativeDifference(const Matrix4& a, const Matrix4& b) {
  float largest = 0.0f, difference = 0.0f;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      largest = std::max({largest, std::fabs(a.m[r][c]), std::fabs(b.m[r][c])});
      difference = std::max(difference, std::fabs(a.m[r][c] - b.m[r][c]));
    }
  }
  return difference / largest;
}

// Applies first, then the other. Multiply is called on a copy because both arguments are const.
Matrix4 Product(const Matrix4& first, const Matrix4& then) {
  Matrix4 result = first;
  return result.Multiply(then);
}

class ZoomText : public scenetest::EffectScene<CZoomText, EffectClassId::ZoomText> {
 protected:
  // For the built-in 35 s.
  CZoomText* Start() { return EffectScene::Start(35.0f); }

  // One frame of dt seconds; the layers it drew, in order.
  std::vector<DrawnLayer> Frame(CZoomText* zoom, float dt) {
    // The global and the argument must agree, as either may be read during the frame.
    frameDelta = dt;
    Device().ClearCalls();
    zoom->Update(dt);
    zoom->Render();
    std::vector<DrawnLayer> layers;
    // Texture and matrix are device state that stays set between draws, so each draw is paired
    // with the latest value of both.
    std::string texture;
    Matrix4 model = Matrix4::Identity;
    for (const gfx::RecordedCall& call : Device().Calls()) {
      if (call.call == "SetTexture" && call.args[1] == "g_txScene") texture = call.args[2];
      // Sixteen floats of four bytes.
      if (call.call == "SetMatrix" && call.args[1] == "g_mModel") std::memcpy(model.m, call.data.data(), 64);
      if (call.call == "DrawPrimitiveUP") layers.push_back({ImageOf(texture), model});
    }
    return layers;
  }
  // The colour of the frame's clear, 0 when there was none.
  uint32_t ClearColour() const {
    for (const gfx::RecordedCall& call : Device().Calls()) {
      // Only the first clear counts; its second argument is the colour as hexadecimal text.
      if (call.call == "Clear") return static_cast<uint32_t>(std::stoul(call.args[1], nullptr, 16));
    }
    return 0;
  }

  static int32_t ImageOf(const std::string& label) {
    for (TextureId id : kImages) {
      // The log knows textures only by label, so the label is matched against the known images;
      // anything else gives -1.
      if (gfx::RecordingDevice::LabelOf(GetTexture(id)->texture.get()) == label) return IdNumber(id);
    }
    return -1;
  }
};

std::vector<int32_t> Images(const std::vector<DrawnLayer>& layers) {
  std::vector<int32_t> ids;
  for (const DrawnLayer& layer : layers) ids.push_back(layer.textureId);
  return ids;
}

TEST_F(ZoomText, ItsBirthTellsTheStripToEnd) {
  // The flag has to be down beforehand, or the check after the start would pass without the birth
  // raising it.
  EXPECT_FALSE(zoomTextStarted);
  CZoomText* zoom = Start();
  EXPECT_TRUE(zoomTextStarted);
  EXPECT_EQ(zoom->stage, 0u);
}

TEST_F(ZoomText, FirstFrameShowsTheFirstImageStillFarBelowOverOrange) {
  CZoomText* zoom = Start();
  // Moved away on purpose: the checks below then show that the effect places the camera itself.
  GetCurrentCamera()->SetPosition(Vector3(5.0f, 6.0f, 7.0f));
  const std::vector<DrawnLayer> layers = Frame(zoom, kFrame);
  EXPECT_EQ(ClearColour(), kZoomOrange);
  ASSERT_EQ(Images(layers), (std::vector<int32_t>{211, 212})) << "layer 0 has no image";
  EXPECT_EQ(RelativeDifference(layers[0].model, Matrix4::MakeTranslation(Vector3(0.0f, -1500.0f, 0.0f))), 0.0f);
  // Layer 2 is placed relative to layer 1: its own matrix first, then the one layer 1 was drawn
  // with.
  EXPECT_EQ(RelativeDifference(layers[1].model, Product(LayerMatrix(ZoomLayers[2]), layers[0].model)), 0.0f);
  EXPECT_EQ(GetCurrentCamera()->GetPosition().z, 1400.0f);
  EXPECT_EQ(GetCurrentCamera()->GetPosition().x, 0.0f);

  // The quad is twice the image's size in units, centred, upright.
  const std::vector<scenetest::RecordedDraw> draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].primitive, "TriangleStrip");
  EXPECT_EQ(draws[0].stride, 24u);
  const std::vector<float>& v = draws[0].floats;
  // Six words a vertex, so vertex 0 is at word 0 and vertex 3 at word 18, with the texture
  // coordinates in each one's last two. 128 units across means an image 64 wide.
  EXPECT_EQ((std::vector<float>{v[0], v[1], v[4], v[5]}), (std::vector<float>{-64.0f, 64.0f, 0.0f, 0.0f}));
  EXPECT_EQ((std::vector<float>{v[18], v[19], v[22], v[23]}), (std::vector<float>{64.0f, -64.0f, 1.0f, 1.0f}));
}

// Matched by index to the values in the instantiation below, so both lists need the same order.
constexpr const char* kHoldDeltaNames[] = {"TenMs", "OneSixtieth", "Half"};

class ZoomTextHold : public ZoomText, public ::testing::WithParamInterface<float> {};

TEST_P(ZoomTextHold, ShortHoldEndsAfterAFrameZoomMovesNext) {
  const float dt = GetParam();
  CZoomText* zoom = Start();
  Frame(zoom, dt);
  // The frame that ends the hold gives all its time to the hold, even at half a second; no
  // remainder passes to the other clocks.
  EXPECT_EQ(zoom->holdClock, dt);
  EXPECT_EQ(zoom->moveClock, 0.0f);
  EXPECT_EQ(zoom->scaleClock, 0.0f);
  Frame(zoom, dt);
  EXPECT_EQ(zoom->holdClock, dt);
  EXPECT_EQ(zoom->moveClock, dt);
  EXPECT_EQ(zoom->scaleClock, 0.75f * dt);
}

INSTANTIATE_TEST_SUITE_P(Delta, ZoomTextHold, ::testing::Values(0.01f, 1.0f / 60.0f, 0.5f),
                         [](const auto& testCase) { return std::string(kHoldDeltaNames[testCase.index]); });

TEST_F(ZoomText, TurnAndPanArriveBeforeTheScaleAndTheStageWaitsForBoth) {
  CZoomText* zoom = Start();
  zoom->EnterStage(1);
  // A hold clock already full lets the very next frame zoom.
  zoom->holdClock = ZoomLayers[1].hold;
  const float d = ZoomLayers[1].duration;
  // 24 frames of 0.125 s are the 3 s of this stage's duration. The scale clock, at three quarters
  // speed, stands at 2.25 and needs 4 s, which is 32 frames.
  for (int frame = 0; frame < 24; ++frame) Frame(zoom, 0.125f);
  EXPECT_EQ(zoom->moveClock, d);
  EXPECT_EQ(zoom->moveProgress, d);
  EXPECT_EQ(zoom->scaleClock, 0.75f * d);
  // Easing holds the scale back: three quarters of the way gives about 0.85 of 3, well under 2.25.
  EXPECT_LT(zoom->scaleProgress, 0.75f * d);
  EXPECT_EQ(zoom->stage, 1u);
  for (int frame = 0; frame < 7; ++frame) Frame(zoom, 0.125f);
  EXPECT_EQ(zoom->stage, 1u) << "the scale clock is one frame short";
  Frame(zoom, 0.125f);
  EXPECT_EQ(zoom->stage, 2u);
  EXPECT_EQ(zoom->holdClock, 0.0f);
  EXPECT_EQ(zoom->moveClock, 0.0f);
  EXPECT_EQ(zoom->scaleClock, 0.0f);
}

TEST_F(ZoomText, CurvesRiseAsTheFourthAndEighthPowersOfAHalfCosine) {
  CZoomText* zoom = Start();
  zoom->EnterStage(1);
  zoom->holdClock = ZoomLayers[1].hold;
  // Half of D on the move clock, three eighths on the scale clock.
  Frame(zoom, 1.5f);
  // The half cosine is 0.5 at the middle, so progress is 3 * 0.0625 = 0.1875 of 3.
  EXPECT_FLOAT_EQ(zoom->moveProgress, 3.0f * std::pow(0.5f, 4.0f));
  const float c = (1.0f - std::cos(1.125f / 3.0f * 3.14159265f)) / 2.0f;
  EXPECT_FLOAT_EQ(zoom->scaleProgress, 3.0f * std::pow(c, 8.0f));
}

struct StageCase {
  const char* name;
  uint32_t stage;
  uint32_t clearColour;
  std::vector<int32_t> images;  // drawn, in order, whatever the progress
};

void PrintTo(const StageCase& c, std::ostream* out) { *out << "stage " << c.stage; }

class ZoomTextStage : public ZoomText, public ::testing::WithParamInterface<StageCase> {};

TEST_P(ZoomTextStage, ClearsToItsColourAndDrawsLayersWithAnImage) {
  const StageCase& c = GetParam();
  CZoomText* zoom = Start();
  zoom->EnterStage(c.stage);
  // The stage's first frame, then its zoom half way, then complete.
  EXPECT_EQ(Images(Frame(zoom, kFrame)), c.images);
  EXPECT_EQ(ClearColour(), c.clearColour);
  // Entering the stage again starts it afresh, since the frame before has moved its clocks.
  zoom->EnterStage(c.stage);
  zoom->holdClock = ZoomLayers[c.stage].hold;
  zoom->scaleClock = zoom->moveClock = ZoomLayers[c.stage].duration * 0.5f;
  EXPECT_EQ(Images(Frame(zoom, kFrame)), c.images);
  zoom->EnterStage(c.stage);
  zoom->holdClock = ZoomLayers[c.stage].hold;
  zoom->scaleClock = zoom->moveClock = ZoomLayers[c.stage].duration;
  // This frame completes the zoom and moves a stage before the last one on, yet it must still draw
  // the old stage's layers.
  EXPECT_EQ(Images(Frame(zoom, kFrame)), c.images);
  EXPECT_EQ(ClearColour(), c.clearColour);
}

// A stage draws its own layer and the two after it, as far as they have an image. Layers 1 to 3
// hold 211 to 213, while 0 and 4 hold none, so stage 2 draws 212 and 213.
INSTANTIATE_TEST_SUITE_P(
    Stages, ZoomTextStage,
    ::testing::Values(StageCase{"Stage0", 0, kZoomOrange, {211, 212}},
                      StageCase{"Stage1", 1, kZoomOrange, {211, 212, 213}},
                      StageCase{"Stage2", 2, kZoomWhite, {212, 213}}, StageCase{"Stage3", 3, kZoomOrange, {213}},
                      StageCase{"Stage4", 4, kZoomOrange, {}}),
    CaseName());

TEST_F(ZoomText, LastStageStaysAndDrawsOnlyItsBackground) {
  CZoomText* zoom = Start();
  zoom->EnterStage(4);
  for (int frame = 0; frame < 20; ++frame) EXPECT_TRUE(Frame(zoom, 1.0f).empty());
  EXPECT_EQ(zoom->stage, 4u);
  // After 20 s the clock rests at the duration instead of running on, and no stage follows.
  EXPECT_EQ(zoom->moveClock, ZoomLayers[4].duration);
  EXPECT_EQ(ClearColour(), kZoomOrange);
}

class ZoomTextMatrices : public ::testing::TestWithParam<uint32_t> {};

// The parameter stops at 3 because the layer after it is read too.
TEST_P(ZoomTextMatrices, ZoomRunsFromIdentityToNextLayersInverse) {
  const ZoomLayer& current = ZoomLayers[GetParam()];
  const ZoomLayer& next = ZoomLayers[GetParam() + 1];
  EXPECT_EQ(RelativeDifference(ZoomMatrix(current, next, 0.0f, 0.0f), Matrix4::Identity), 0.0f);
  const Matrix4 end = ZoomMatrix(current, next, current.duration, current.duration);
  // At full progress the zoom undoes the next layer's own matrix, so that layer ends at identity,
  // where the current one began.
  EXPECT_LT(RelativeDifference(Product(LayerMatrix(next), end), Matrix4::Identity), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Stages, ZoomTextMatrices, ::testing::Values(0u, 1u, 2u, 3u),
                         [](const auto& testCase) { return "Stage" + std::to_string(testCase.param); });

TEST(ZoomLayerMatrix, TurnsThenScalesThenMoves) {
  const Matrix4 m = LayerMatrix(ZoomLayers[2]);
  // The corner (1, 0) turned by -225 degrees, scaled by 0.02, moved.
  const float a = -225.0f * 0.017453292f;
  const Vector3 turned = RotateZ(Vector3(1.0f, 0.0f, 0.0f), a);
  // Row 0 is where the unit x vector goes: cos(-225 degrees) * 0.02 is about -0.0141. Row 3 holds
  // the move, exact because it is neither turned nor scaled.
  EXPECT_NEAR(m.m[0][0], turned.x * 0.02f, 1e-7f);
  EXPECT_NEAR(m.m[0][1], turned.y * 0.02f, 1e-7f);
  EXPECT_EQ(m.m[3][0], -610.0f);
  EXPECT_EQ(m.m[3][1], 50.0f);
}

// The built-in 35 s at 60 frames a second: the stages change when the
// table says, and each change shows the next layer where the last frame
// of the zoom left it.
TEST_F(ZoomText, WholeRunChangesStageOnTimeAndWithoutAJump) {
  CZoomText* zoom = Start();
  std::vector<float> changes;
  std::vector<std::vector<int32_t>> images;
  // An image id of 0 means that no layer is waiting to be compared.
  DrawnLayer handedOver{0, Matrix4::Identity};
  for (int frame = 1; frame <= 35 * 60; ++frame) {
    // Read before the frame, which may change the stage after drawing for the old one.
    const uint32_t stage = zoom->stage;
    const std::vector<DrawnLayer> layers = Frame(zoom, kFrame);
    if (handedOver.textureId != 0) {
      // The new stage's first frame draws the layer the old one zoomed into
      // with the matrix the old one ended on.
      ASSERT_FALSE(layers.empty());
      EXPECT_EQ(layers[0].textureId, handedOver.textureId);
      EXPECT_LT(RelativeDifference(layers[0].model, handedOver.model), 1e-5f) << "stage " << stage;
      handedOver.textureId = 0;
    }
    // Stores the images of a stage's first frame only; later frames find the list already long
    // enough.
    if (images.size() <= stage) images.push_back(Images(layers));
    if (stage == zoom->stage) continue;
    changes.push_back(static_cast<float>(frame) * kFrame);
    for (const DrawnLayer& layer : layers) {
      // The stage is already the new one here, so this picks its layer out of the old stage's last
      // draw. Stage 4 has no image and leaves nothing to compare.
      if (layer.textureId == IdNumber(ZoomLayers[zoom->stage].textureId)) handedOver = layer;
    }
  }
  ASSERT_EQ(changes.size(), 4u);
  // A hold ends on the first frame past it, and the scale clock needs D / 0.75.
  const float expected[] = {2.0f, 12.25f, 22.5f, 32.75f};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(changes[i], expected[i], 0.1f) << "change " << i;
  EXPECT_EQ(zoom->stage, 4u);
  EXPECT_EQ(images, (std::vector<std::vector<int32_t>>{{211, 212}, {211, 212, 213}, {212, 213}, {213}, {}}));
}

TEST_F(ZoomText, ExpiryRetiresAtOnce) {
  CZoomText* zoom = Start();
  // A single update past the 35 s is enough: there is no outro to wait for.
  zoom->Update(35.01f);
  EXPECT_TRUE(Retired(zoom));
}

}  // namespace
