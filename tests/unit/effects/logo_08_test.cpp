/*
 * Tests C08Logo through its one-second fly-in and five-second outro. While time is left, Update
 * moves cameraPosition toward its goal and Render hands that position to the current camera. Once
 * expired, the logo leaves the camera alone, and Update counts outroTime until it retires. Render
 * draws the textured square in both phases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/assets.h"
#include "render/device_context.h"
#include "render/texture.h"
#include "core/effect_class.h"
#include "effects/logo_08.h"
#include "render/camera.h"
#include "tests/support/effects/effect_scene.h"
#include "tests/support/core/case_name.h"

namespace {

using scenetest::RecordedDraw;

constexpr float kSixtieth = 1.0f / 60.0f;

// The timeline runs it for a second.
class Logo08 : public scenetest::EffectScene<C08Logo, EffectClassId::Logo08> {
 protected:
  // Hides the base's Start(float), so the tests here share one lifetime; the qualified name is
  // needed to reach the base version from inside.
  C08Logo* Start() { return EffectScene::Start(1.0f); }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectSameMatrix(const Matrix4& actual, const Matrix4& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(actual.Data()[i], expected.Data()[i]) << i;
}

struct FlyInCase {
  const char* name;
  float dt;
  Vector3 position;
};

class Logo08FlyIn : public Logo08, public ::testing::WithParamInterface<FlyInCase> {};

TEST_P(Logo08FlyIn, FirstFrameClosesInAndLooksStraightDown) {
  C08Logo* logo = Start();
  logo->Update(GetParam().dt);
  ExpectNear(logo->cameraPosition, GetParam().position, 1e-4f);
  logo->Render();
  CCamera* camera = GetCurrentCamera();
  EXPECT_EQ(camera->GetPosition().x, logo->cameraPosition.x);
  EXPECT_EQ(camera->GetPosition().z, logo->cameraPosition.z);
  const Vector3& eye = logo->cameraPosition;
  // The target is the point of the z = 0 plane right below the eye, so the view stays straight
  // down even while x and y are still closing in.
  ExpectSameMatrix(camera->GetView(), Matrix4::MakeLookAt(eye, Vector3(eye.x, eye.y, 0.0f), Vector3::UnitY));
}

// The distance left is multiplied by 1 - 4 dt, with 4 dt held to at most 1. From z = 310 to 120, a
// sixtieth leaves 14/15 of 190, giving 297.33. A quarter second arrives exactly, and 0.9 s stops
// there instead of flying past.
INSTANTIATE_TEST_SUITE_P(Deltas, Logo08FlyIn,
                         ::testing::Values(FlyInCase{"OneSixtieth", kSixtieth, Vector3(-56.0f, 5.6f, 297.33334f)},
                                           FlyInCase{"Quarter", 0.25f, Vector3(0.0f, 0.0f, 120.0f)},
                                           FlyInCase{"NineTenths", 0.9f, Vector3(0.0f, 0.0f, 120.0f)}),
                         CaseName());

TEST_F(Logo08, SecondOfShortFramesCoversNearlyAllTheWay) {
  C08Logo* logo = Start();
  for (int frame = 0; frame < 60; ++frame) logo->Update(kSixtieth);
  EXPECT_FALSE(logo->ending);
  // 1 - e^-4 of the way, a little more for whole frames.
  EXPECT_NEAR(logo->cameraPosition.z, 120.0f + 190.0f * 0.0183f, 0.5f);
}

TEST_F(Logo08, DrawsThePictureUprightOnASquareOfItsSize) {
  C08Logo* logo = Start();
  logo->Update(kSixtieth);
  Device().ClearCalls();
  logo->Render();
  const std::vector<std::string> expected = {
      "SetMatrix(Data\\FlatShaded.fx, g_mModel)",
      "SetMatrix(Data\\FlatShaded.fx, g_mView)",
      "SetMatrix(Data\\FlatShaded.fx, g_mProj)",
      "SetMatrix(Data\\FlatShaded.fx, g_mModelView)",
      "SetTexture(Data\\FlatShaded.fx, g_txScene)",
      "SetTechnique(Data\\FlatShaded.fx, RenderFlatShadedTextured)",
      "SetRenderState(ZEnable, true)",
      "SetRenderState(ZWriteEnable, true)",
      "SetRenderState(CullMode, None)",
      "SetRenderState(AlphaBlendEnable, true)",
      "SetVertexDeclaration(" + gfx::RecordingDevice::LabelOf(GetVertexLayout(PosColTex).get()) + ")",
      "Begin(Data\\FlatShaded.fx)",
      "BeginPass(Data\\FlatShaded.fx, 0)",
      "DrawPrimitiveUP(TriangleStrip, 2, 24)",
      "EndPass(Data\\FlatShaded.fx)",
      "End(Data\\FlatShaded.fx)",
  };
  std::vector<std::string> calls = Device().CallStrings();
  // The texture's label is checked on its own.
  ASSERT_EQ(calls.size(), expected.size());
  // Call 4 is SetTexture, whose label the expected list leaves out. Once checked here it is cut
  // from the copied strings, so the whole sequence can be compared in order.
  EXPECT_EQ(Device().Calls()[4].args[2], gfx::RecordingDevice::LabelOf(GetTexture(TextureId::Logo08)->texture.get()));
  calls[4] = "SetTexture(Data\\FlatShaded.fx, g_txScene)";
  EXPECT_EQ(calls, expected);
  ASSERT_EQ(Device().Calls()[0].Floats(),
            std::vector<float>(Matrix4::Identity.Data(), Matrix4::Identity.Data() + 16));

  // A twentieth of a unit per texel each way from (-0.25, 10), in the z = 0
  // plane, the picture's top row at the top (+y).
  const scenetest::StandInPicture& picture = scenetest::Picture(IdNumber(TextureId::Logo08));
  const float hw = static_cast<float>(picture.width) * 0.05f;
  const float hh = static_cast<float>(picture.height) * 0.05f;
  // Rows hold x, y, z, u, v in strip order. A picture 100 texels wide would give hw = 5 and run
  // from x = -5.25 to 4.75.
  const float corners[4][5] = {{-0.25f - hw, 10.0f + hh, 0.0f, 0.0f, 0.0f},
                               {hw - 0.25f, 10.0f + hh, 0.0f, 1.0f, 0.0f},
                               {-0.25f - hw, 10.0f - hh, 0.0f, 0.0f, 1.0f},
                               {hw - 0.25f, 10.0f - hh, 0.0f, 1.0f, 1.0f}};
  const RecordedDraw draw = Draws().at(0);
  ASSERT_EQ(draw.floats.size(), 4u * 6u);
  for (size_t v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    EXPECT_FLOAT_EQ(draw.floats[v * 6], corners[v][0]);
    EXPECT_FLOAT_EQ(draw.floats[v * 6 + 1], corners[v][1]);
    EXPECT_EQ(draw.floats[v * 6 + 2], 0.0f);
    EXPECT_EQ(draw.words[v * 6 + 3], 0xFFFFFFFFu);
    EXPECT_EQ(draw.floats[v * 6 + 4], corners[v][3]);
    EXPECT_EQ(draw.floats[v * 6 + 5], corners[v][4]);
  }
}

TEST_F(Logo08, OutroOfExactlyFiveSecondsKeepsTheSquareAndAnyMoreRetiresIt) {
  C08Logo* logo = Start();
  logo->Update(1.0f);
  EXPECT_FALSE(logo->ending) << "exactly no time left has not expired";
  logo->Update(2.5f);
  EXPECT_TRUE(logo->ending);
  EXPECT_EQ(logo->outroTime, 2.5f) << "the outro counts from the frame of expiry";
  logo->Update(2.5f);
  EXPECT_EQ(logo->outroTime, 5.0f);
  EXPECT_FALSE(Retired(logo));
  Device().ClearCalls();
  logo->Render();
  EXPECT_EQ(Draws().size(), 1u);
  // Near 5 a float moves in steps of about 4.8e-7, so 1e-6 is enough to pass the limit, while a
  // much smaller delta would be rounded away.
  logo->Update(1e-6f);
  EXPECT_TRUE(Retired(logo));
  Device().ClearCalls();
  logo->Render();
  EXPECT_EQ(Draws().size(), 1u) << "drawn in its last frame too";
}

TEST_F(Logo08, AfterExpiryLeavesTheCameraWhereverItIs) {
  C08Logo* logo = Start();
  logo->Update(0.5f);
  logo->Render();
  // 0.5 s and 0.6 s overrun the one second; the thirty frames below add half a second, well inside
  // the outro.
  logo->Update(0.6f);
  ASSERT_TRUE(logo->ending);
  const Vector3 flownTo = logo->cameraPosition;
  CCamera* camera = GetCurrentCamera();
  const Vector3 elsewhere(3.0f, -7.0f, 9.0f);
  camera->SetPosition(elsewhere);
  // Taken after SetPosition and kept as a copy, so a later change to the camera cannot alter what
  // it is compared with.
  const Matrix4 view = camera->GetView();
  for (int frame = 0; frame < 30; ++frame) {
    logo->Update(kSixtieth);
    logo->Render();
  }
  ExpectNear(camera->GetPosition(), elsewhere, 0.0f);
  ExpectSameMatrix(camera->GetView(), view);
  ExpectNear(logo->cameraPosition, flownTo, 0.0f);
}

TEST_F(Logo08, SpaceBarRunsFlyInAndOutroFourTimesFaster) {
  C08Logo* normal = Start();
  C08Logo* fast = Start();
  int normalFrames = 0, fastFrames = 0;
  while (!Retired(normal) && normalFrames < 1000) {
    normal->Update(kSixtieth);
    ++normalFrames;
  }
  while (!Retired(fast) && fastFrames < 1000) {
    fast->Update(4.0f * kSixtieth);
    ++fastFrames;
  }
  // One second and five make 360 sixtieths, plus a frame to go past the limit. With four times the
  // delta that is 90 or 91 frames, 360 or 364 when multiplied back, hence the margin of 4.
  EXPECT_NEAR(normalFrames, 6 * 60 + 1, 1);
  EXPECT_NEAR(fastFrames * 4, normalFrames, 4);
}

}  // namespace
