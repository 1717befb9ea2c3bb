// The showcase's call sequences on a recording device with the real assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "assets/sync_table.h"
#include "core/effect_class.h"
#include "effects/logo_3d.h"
#include "render/camera.h"
#include "render/mesh.h"
#include "render/scene_targets.h"
#include "render/texture.h"
#include "tests/support/effects/showcase_calls.h"
#include "tests/support/core/case_name.h"

namespace showcasetest {
namespace {

using gfx::RecordingDevice;

constexpr int32_t kChip = 6;  // three subsets, spins

// Where the calls draw a mesh subset.
std::vector<size_t> SubsetDrawIndices(const std::vector<std::string>& calls) {
  std::vector<size_t> indices;
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].starts_with("DrawSubset(")) indices.push_back(i);
  return indices;
}

size_t SubsetDraws(const std::vector<std::string>& calls) { return SubsetDrawIndices(calls).size(); }

uint32_t SubsetsOf(int32_t kind) { return GetMesh(logoObjectKinds[kind].meshId)->subsetCount; }

// The value of every SetFloat of g_fAlpha on the scene program, in order.
std::vector<float> AlphaValues(const RecordingDevice& device) {
  std::vector<float> values;
  for (const gfx::RecordedCall& call : device.Calls()) {
    if (call.call == "SetFloat" && call.args.size() == 3 && call.args[1] == "g_fAlpha")
      values.push_back(std::stof(call.args[2]));
  }
  return values;
}

using ShowcaseObjects = ShowcaseCalls;

TEST_F(ShowcaseObjects, OnlyKindsOfTheTableAreAddedAtTheBackWithAFullLife) {
  for (int32_t kind : {-1, LogoObjectKindCount, 100, INT_MIN, INT_MAX}) AddLogoObject(kind, Vector3::Zero);
  EXPECT_TRUE(logoObjects.empty()) << "a kind outside the table would be read past its end";
  AddLogoObject(12, Vector3(1, 2, 3));
  AddLogoObject(0, Vector3(-4, 5, 6));
  ASSERT_EQ(logoObjects.size(), 2u);
  EXPECT_EQ(logoObjects.front().kind, 12);
  EXPECT_EQ(logoObjects.back().kind, 0);
  EXPECT_EQ(logoObjects.back().position.x, -4.0f);
  EXPECT_EQ(logoObjects.back().life, 7.0f);
}

TEST_F(ShowcaseObjects, ANewShowcaseStartsWithNoObjects) {
  AddLogoObject(1, Vector3::Zero);
  delete CreateEffect(EffectClassId::Logo3D, 1.0f);
  EXPECT_TRUE(logoObjects.empty());
}

TEST_F(ShowcaseObjects, ObjectAtZeroDrawsOnceMoreThenGoes) {
  AddLogoObject(kChip, Vector3::Zero);
  showcase->Update(3.5f);
  AddLogoObject(kChip + 1, Vector3::Zero);
  showcase->Update(3.5f);
  ASSERT_EQ(logoObjects.size(), 2u);
  EXPECT_EQ(logoObjects.front().life, 0.0f);
  EXPECT_EQ(logoObjects.back().life, 3.5f);
  EXPECT_EQ(SubsetDraws(RenderCalls()), SubsetsOf(kChip) + SubsetsOf(kChip + 1));

  showcase->Update(1.0f / 60.0f);
  ASSERT_EQ(logoObjects.size(), 1u) << "the oldest goes, the younger stays";
  EXPECT_EQ(logoObjects.front().kind, kChip + 1);
  EXPECT_EQ(SubsetDraws(RenderCalls()), SubsetsOf(kChip + 1));
  EXPECT_FALSE(showcase->ending);
}

TEST_F(ShowcaseObjects, AnEmptyListStillCapturesBloomsAndLaysThePictureOver) {
  const std::vector<std::string> calls = RenderCalls();
  EXPECT_EQ(SubsetDraws(calls), 0u);
  // The scene's colour target and the depth buffer alone: the objects
  // write nothing else.
  EXPECT_EQ(CountOf(calls, "Clear(Target|Depth, 0x00FFFFFF, 1)"), 1u);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("Clear("); }), 1);
  // Each post pass clears what was drawn on its target before: the whole
  // of each new one, then the quarter the bloom works in.
  EXPECT_EQ(CountOf(calls, "ClearTopLeft(0x00FFFFFF, 1280, 720)"), 2u);
  EXPECT_EQ(CountOf(calls, "ClearTopLeft(0x00FFFFFF, 320, 180)"), 2u);
  for (const char* program : {"PP_ColorDownFilter4", "PP_ColorBrightPass", "PP_ColorBlurV", "PP_ColorBlurH"})
    EXPECT_EQ(CountOf(calls, std::string("BeginPass(Data\\") + program + ".fx, 0)"), 1u) << program;
  // The enlargement back to full size is the presentation's own.
  EXPECT_EQ(CountOf(calls, "BeginPass(Data\\PP_ColorUpFilter4.fx, 0)"), 0u);
  EXPECT_EQ(CountOf(calls, "SetTechnique(Data\\Scene.fx, RenderNoLight)"), 1u);
  EXPECT_GT(FirstOf(calls, "SetTechnique(Data\\2d.fx"), FirstOf(calls, "SetTechnique(Data\\Scene.fx, RenderNoLight)"))
      << "the sharp picture goes over the bloom";
}

TEST_F(ShowcaseObjects, ThePictureIsLaidOverTheWholeScreenFromMinus64) {
  RenderCalls();
  const gfx::RecordedCall& quad = Device().Calls()[Device().Calls().size() - 3];
  ASSERT_EQ(quad.call, "DrawPrimitiveUP");
  const std::vector<float> v = quad.Floats();  // x, y, z, w, colour, u, v
  ASSERT_EQ(v.size(), 28u);
  // Corners: bottom-left, top-left, bottom-right, top-right, half a pixel in.
  EXPECT_EQ(v[7], -63.5f);
  EXPECT_EQ(v[8], -63.5f);
  EXPECT_EQ(v[14], -63.5f + 1344.0f);
  EXPECT_EQ(v[15], -63.5f + 784.0f);
  uint32_t colour;
  std::memcpy(&colour, &v[4], 4);
  EXPECT_EQ(colour, 0xFFFFFFFFu);
  EXPECT_NE(LastOf(Device().CallStrings(),
                   "SetTexture(Data\\2d.fx, g_Texture, " +
                       RecordingDevice::LabelOf(GetSceneColourTarget()->texture.get()) + ")"),
            -1);
}

// The presentation stretches the quarter region of the last blur itself.
TEST_F(ShowcaseObjects, AfterBloomTheQuarterOfTheLastBlurIsShown) {
  AddLogoObject(kChip, Vector3::Zero);
  const std::vector<std::string> calls = RenderCalls();
  const RendererState& r = GetRendererState();
  EXPECT_EQ(r.postScale.x, 0.25f);
  EXPECT_EQ(r.postScale.y, 0.25f);
  EXPECT_EQ(r.postCounter, 4u);
  EXPECT_EQ(r.presentQuad[3].tex0.x, 0.25f);
  EXPECT_EQ(r.presentQuad[3].tex0.y, 0.25f);
  EXPECT_EQ(CountOf(calls, "SetTexture(Data\\Scene.fx, g_txScene, " +
                               RecordingDevice::LabelOf(r.postTargets[0]->texture.get()) + ")"),
            1u);
}

// The first SetMatrix of that parameter in the record.
std::vector<float> MatrixSet(const RecordingDevice& device, const char* parameter) {
  for (const gfx::RecordedCall& call : device.Calls())
    if (call.call == "SetMatrix" && call.args.size() == 2 && call.args[1] == parameter) return call.Floats();
  return {};
}

Vector3 Transform(const std::vector<float>& m, const Vector3& p) {
  return Vector3(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                 p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
}

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(ShowcaseObjects, ObjectsAreScaledTiltedTurnedMovedAndMapped) {
  const float degree = 0.017453292f;
  struct Case {
    int32_t kind;
    float age;
    float ax, ay;
  };
  const Case cases[] = {
      // At the end of its life each kind shows its own tilt and turn.
      {7, 7.0f, 270 * degree, 0},
      {10, 7.0f, 20 * degree, 90 * degree},
      {3, 7.0f, 0, 0},
      // New: tilted 11.6 degrees more; a swinging kind at sin 7 of its
      // swing, a spinning one 14 radians on.
      {0, 0.0f, std::sin(0.7f) * 0.31415927f, std::sin(7.0f) * 0.62831855f},
      {kChip, 0.0f, std::sin(0.7f) * 0.31415927f, 14.0f},
  };
  const Vector3 position(1.5f, -2.0f, 0.25f);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " aged " << c.age);
    logoObjects.clear();
    AddLogoObject(c.kind, position);
    showcase->Update(c.age / 2);
    showcase->Update(c.age / 2);
    ASSERT_EQ(logoObjects.size(), 1u);
    const std::vector<std::string> calls = RenderCalls();
    const std::vector<float> model = MatrixSet(Device(), "g_mModel");
    const std::vector<float> modelView = MatrixSet(Device(), "g_mModelView");
    ASSERT_EQ(model.size(), 16u);
    ASSERT_EQ(modelView.size(), 16u);
    // A vertex is drawn at a hundredth, turned about x, then y, then moved.
    const Vector3 vertex(100.0f, 50.0f, 25.0f);
    const Vector3 world = Add(RotateY(RotateX(Vector3(1.0f, 0.5f, 0.25f), c.ax), c.ay), position);
    ExpectNear(Transform(model, vertex), world);
    const Matrix4& view = demo->camera->GetView();
    ExpectNear(Transform(modelView, vertex), Transform(std::vector<float>(view.Data(), view.Data() + 16), world));
    const CTexture* map = GetTexture(logoObjectKinds[c.kind].textureId);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(CountOf(calls, "SetTexture(Data\\Scene.fx, g_txScene, " + RecordingDevice::LabelOf(map->texture.get()) +
                                 ")"),
              1u);
  }
}

// --- The two sweeps ---

struct SweepCase {
  const char* name;
  bool overlay;
  bool music;
  bool wireframe;  // the second sweep is drawn
};

class ShowcaseSweeps : public ShowcaseCalls, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(ShowcaseSweeps, WireframeNeedsOverlayAndBand) {
  const SweepCase& c = GetParam();
  if (c.music) {
    PlayLoudMusic();
  } else {
    ASSERT_EQ(GetSyncValue(SyncRow::ObjectWireframe), 0.0f) << "silence reads exactly 0 in band 100";
  }
  SetWireframeOverlay(c.overlay);
  AddLogoObject(kChip, Vector3::Zero);
  AddLogoObject(8, Vector3(1, 0, 0));
  const std::vector<std::string> calls = RenderCalls();
  const size_t oneSweep = SubsetsOf(kChip) + SubsetsOf(8);
  EXPECT_EQ(SubsetDraws(calls), c.wireframe ? 2 * oneSweep : oneSweep);
  const long wireframe = FirstOf(calls, "SetRenderState(FillMode, Wireframe)");
  const std::vector<float> alphas = AlphaValues(Device());
  if (c.wireframe) {
    ASSERT_EQ(alphas.size(), 2u);
    // Far above 1/32: the sweep's alpha is well below 0, passed as it is.
    const float strength = GetSyncValue(SyncRow::ObjectWireframe);
    EXPECT_LT(alphas[1], 0.0f);
    EXPECT_NEAR(alphas[1], 1.0f - strength, 1e-4f * strength);
    // Between the solid sweep's last draw and the wireframe sweep's first.
    const std::vector<size_t> draws = SubsetDrawIndices(calls);
    EXPECT_GT(static_cast<size_t>(wireframe), draws[oneSweep - 1]);
    EXPECT_LT(static_cast<size_t>(wireframe), draws[oneSweep]);
  } else {
    EXPECT_EQ(alphas.size(), 1u);
    EXPECT_EQ(wireframe, -1);
  }
  EXPECT_EQ(alphas[0], 1.0f);
  // Restored after the last object draw, whether or not the sweep ran.
  const long lastDraw = LastOf(calls, "DrawSubset(");
  EXPECT_GT(FirstOf(calls, "SetRenderState(FillMode, Solid)"), lastDraw);
  EXPECT_GT(FirstOf(calls, "SetRenderState(AlphaTestEnable, true)"), lastDraw);
  EXPECT_EQ(Device().GetRenderState(gfx::RenderState::FillMode), static_cast<uint32_t>(gfx::Fill::Solid));
  EXPECT_EQ(Device().GetRenderState(gfx::RenderState::AlphaTestEnable), 1u);
}

INSTANTIATE_TEST_SUITE_P(Conditions, ShowcaseSweeps,
                         ::testing::Values(SweepCase{"Both", true, true, true},
                                           SweepCase{"OverlayOnly", true, false, false},
                                           SweepCase{"MusicOnly", false, true, false},
                                           SweepCase{"Neither", false, false, false}),
                         CaseName());

}  // namespace
}  // namespace showcasetest
