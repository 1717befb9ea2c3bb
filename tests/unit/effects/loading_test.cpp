#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/display.h"
#include "assets/assets.h"
#include "core/effect_class.h"
#include "data/resource_ids.h"
#include "effects/loading.h"
#include "render/camera.h"
#include "render/texture.h"
#include "support/core/fake_clock.h"
#include "tests/support/effects/recorded_scene.h"
#include "tests/support/effects/scene_data.h"

namespace {

using scenetest::RecordedDraw;

// Words of one 2D vertex: x, y, z, w, colour (and u, v when textured).
constexpr size_t kFlatWords = 5;
constexpr size_t kTexturedWords = 7;

class Loading : public scenetest::RecordedScene {
 protected:
  // The loading screen as the sequencer makes and holds it.
  CLoading* Start() {
    CEffect* effect = CreateEffect(EffectClassId::Loading, 100000.0f);
    auto* loading = dynamic_cast<CLoading*>(effect);
    EXPECT_NE(loading, nullptr);
    demo->AddEffect(effect);
    demo->loading = effect;
    return loading;
  }
  // x, y of vertex i of a draw.
  static std::pair<float, float> At(const RecordedDraw& draw, size_t words, size_t i) {
    return {draw.floats[i * words], draw.floats[i * words + 1]};
  }

  FakeClock clock;
};

// The bar of the test's own 256 x 64 picture is centred: (512, 328).
constexpr float kBarX = 512.0f, kBarY = 328.0f;

void ExpectBar(const std::vector<RecordedDraw>& draws, float fillPixels) {
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws[0].stride, 28u);
  // Top-left and bottom-right corners, half a pixel on.
  EXPECT_EQ(std::make_pair(draws[0].floats[1 * kTexturedWords], draws[0].floats[1 * kTexturedWords + 1]),
            std::make_pair(kBarX + 0.5f, kBarY + 0.5f));
  EXPECT_EQ(std::make_pair(draws[0].floats[2 * kTexturedWords], draws[0].floats[2 * kTexturedWords + 1]),
            std::make_pair(kBarX + 256.5f, kBarY + 64.5f));
  // The fill: 38 in and 51 down from the frame, 30 high.
  EXPECT_EQ(draws[1].stride, 20u);
  EXPECT_EQ(std::make_pair(draws[1].floats[0], draws[1].floats[1]), std::make_pair(kBarX + 38.0f, kBarY + 51.0f));
  EXPECT_EQ(std::make_pair(draws[1].floats[3 * kFlatWords], draws[1].floats[3 * kFlatWords + 1]),
            std::make_pair(kBarX + 38.0f + fillPixels, kBarY + 81.0f));
  EXPECT_EQ(draws[1].words[4], 0xFFFFFFFFu);
}

// Needs a process whose preload has not begun: keep it the first test here.
TEST_F(Loading, LoadsOneAssetPerFrameThenStartsTheWipe) {
  ASSERT_EQ(GetTexture(TextureId::LoaderBar), nullptr) << "the preload already ran in this process";
  CLoading* loading = Start();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->wipeX, 5120.0f);

  // A slow asset: three seconds pass between the frame's tick and the end
  // of its load, none of which may reach the next frame's delta.
  clock.Frame(0);
  clock.Advance(3000000);
  loading->Update(0.02f);
  clock.Frame(20000);
  EXPECT_FLOAT_EQ(frameDelta, 0.02f);
  EXPECT_EQ(loading->progress, 0.012345679f);
  EXPECT_FALSE(loading->ending);

  Device().ClearCalls();
  loading->Render();
  EXPECT_EQ(Device().CallStrings().front(), "Clear(Target, 0x00000000, 0)");
  ExpectBar(Draws(), 5.0f);  // 440 / 81, to the whole pixel below
  EXPECT_EQ(Draws().size(), 2u) << "no wipe while loading";
  // Set up for the arrows, which look along -z at x = -45.
  const CCamera* camera = GetCurrentCamera();
  const Matrix4 view = Matrix4::MakeLookAt(Vector3(-45.0f, 0.0f, 128.0f), Vector3(-45.0f, 0.0f, 0.0f), Vector3::UnitY);
  EXPECT_EQ(std::vector<float>(camera->GetView().Data(), camera->GetView().Data() + 16),
            std::vector<float>(view.Data(), view.Data() + 16));

  // Meshes, then programs, then pictures: the bar's picture is the 32nd.
  for (int frame = 2; frame <= 81; ++frame) {
    EXPECT_EQ(GetTexture(TextureId::LoaderBar) != nullptr, frame > 32) << frame;
    loading->Update(0.02f);
    ASSERT_FALSE(loading->ending) << frame;
    EXPECT_TRUE(loading->children.empty());
  }
  EXPECT_EQ(loading->progress, 0.9999995f);

  // The 82nd frame finds nothing left: music, arrows, and the wipe set off
  // at 5120, not moved yet. The clock is still restarted.
  clock.Advance(1000000);
  loading->Update(0.02f);
  clock.Frame(20000);
  EXPECT_FLOAT_EQ(frameDelta, 0.02f);
  EXPECT_TRUE(loading->ending);
  EXPECT_NE(demo->music, nullptr);
  std::vector<CEffect*> arrows(loading->children.begin(), loading->children.end());
  ASSERT_EQ(arrows.size(), 16u);
  for (size_t i = 0; i < arrows.size(); ++i) EXPECT_EQ(arrows[i], loading->arrows[i].get()) << i;
  EXPECT_EQ(loading->wipeX, 5120.0f);

  Device().ClearCalls();
  loading->Render();
  const std::vector<RecordedDraw> draws = Draws();
  ExpectBar(draws, 439.0f);  // 439.9998 units
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(At(draws[2], kFlatWords, 0), std::make_pair(5120.0f, 360.0f));
  EXPECT_EQ(At(draws[3], kFlatWords, 0), std::make_pair(5480.0f, 0.0f));

  // From now on loading time is wiping time: the clock runs on.
  clock.Advance(1000000);
  loading->Update(1.0f / 60.0f);
  clock.Frame(0);
  EXPECT_FLOAT_EQ(frameDelta, 1.0f);
  EXPECT_FLOAT_EQ(loading->wipeX, 5120.0f - 2048.0f / 60.0f);
  EXPECT_EQ(GetTexture(TextureId::LoaderBar)->width, 256u);
}

TEST_F(Loading, WipeEndsExactlyOnItsClampAndRetires) {
  CLoading* loading = Start();
  loading->OnExpire();
  // 160 frames of 1/60 s leave the tip at -341.3; the 161st would pass -360.
  int frames = 0;
  while (!Retired(loading) && frames < 1000) {
    loading->Update(1.0f / 60.0f);
    ++frames;
    if (!Retired(loading)) {
      EXPECT_GT(loading->wipeX, -360.0f) << frames;
    }
  }
  EXPECT_EQ(frames, 161);
  EXPECT_EQ(loading->wipeX, -360.0f);
  EXPECT_EQ(demo->loading, nullptr);
}

TEST_F(Loading, LongWipeFrameLandsOnTheClamp) {
  CLoading* loading = Start();
  loading->OnExpire();
  loading->Update(0.0f);
  EXPECT_EQ(loading->wipeX, 5120.0f);
  loading->Update(1.0f);
  EXPECT_EQ(loading->wipeX, 3072.0f);
  EXPECT_FALSE(Retired(loading));
  loading->Update(100.0f);
  EXPECT_EQ(loading->wipeX, -360.0f);
  EXPECT_TRUE(Retired(loading));
}

TEST_F(Loading, WipeIsATriangleTipJoinedToAScreenWideBody) {
  CLoading* loading = Start();
  loading->OnExpire();
  loading->Update(2.5f);  // 5120 - 2.5 * 2048: the tip on the left edge
  ASSERT_EQ(loading->wipeX, 0.0f);
  Device().ClearCalls();
  loading->Render();

  const std::vector<std::string> calls = Device().CallStrings();
  const std::string layout = gfx::RecordingDevice::LabelOf(GetVertexLayout(PosTCol).get());
  const std::vector<std::string> tipSetUp = {
      "SetRenderState(ZWriteEnable, false)",
      "SetRenderState(CullMode, None)",
      "SetRenderState(AlphaBlendEnable, true)",
      "SetTechnique(Data\\2d.fx, PosCol2D)",
      "SetMatrix(Data\\2d.fx, g_OrthogonalMatrix)",
      "SetVertexDeclaration(" + layout + ")",
      "Begin(Data\\2d.fx)",
      "BeginPass(Data\\2d.fx, 0)",
      "DrawPrimitiveUP(TriangleStrip, 1, 20)",
  };
  auto found = std::search(calls.begin(), calls.end(), tipSetUp.begin(), tipSetUp.end());
  EXPECT_NE(found, calls.end()) << ::testing::PrintToString(calls);
  EXPECT_NE(loading->program2D.get(), shared2DProgram.get()) << "its own instance";

  const std::vector<RecordedDraw> draws = Draws();
  ASSERT_EQ(draws.size(), 4u);
  const RecordedDraw& tip = draws[2];
  ASSERT_EQ(tip.floats.size(), 3 * kFlatWords);
  EXPECT_EQ(At(tip, kFlatWords, 0), std::make_pair(0.0f, 360.0f));
  EXPECT_EQ(At(tip, kFlatWords, 1), std::make_pair(360.0f, 0.0f));
  EXPECT_EQ(At(tip, kFlatWords, 2), std::make_pair(360.0f, 720.0f));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tip.words[i * kFlatWords + 4], 0xFFFFFFFFu);
  // The body from the tip's upright edge, a screen wide.
  const RecordedDraw& body = draws[3];
  EXPECT_EQ(At(body, kFlatWords, 0), std::make_pair(360.0f, 0.0f));
  EXPECT_EQ(At(body, kFlatWords, 3), std::make_pair(1640.0f, 720.0f));
  EXPECT_EQ(body.words[4], 0xFFFFFFFFu);
}

TEST_F(Loading, BuildsItsArrowsInOrderFromTheArrowGenerator) {
  CLoading* loading = Start();
  EXPECT_FLOAT_EQ(loading->arrows[0]->arrowScale, 1.0410850f);
  EXPECT_FLOAT_EQ(loading->arrows[1]->arrowScale, 1.0489433f);
  EXPECT_FLOAT_EQ(loading->arrows[2]->arrowScale, 0.82611585f);
  for (const auto& arrow : loading->arrows) {
    EXPECT_EQ(arrow->remainingTime, 100000.0f);
    EXPECT_EQ(arrow->revealedCount, 0);
  }
}

TEST_F(Loading, DestructionReleasesItsArrowsProgramAndBar) {
  CLoading* loading = Start();
  loading->OnExpire();
  std::vector<std::weak_ptr<void>> held = {loading->program2D};
  ASSERT_NE(loading->barTexture, nullptr);
  held.push_back(loading->barTexture->texture);
  for (const auto& arrow : loading->arrows) held.push_back(arrow->flatProgram);
  for (const auto& handle : held) ASSERT_FALSE(handle.expired());
  demo->active.remove(loading);
  delete loading;
  for (size_t i = 0; i < held.size(); ++i) EXPECT_TRUE(held[i].expired()) << i;
}

}  // namespace
