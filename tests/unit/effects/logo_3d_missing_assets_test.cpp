// The showcase when some of its assets did not load: what it has is drawn,
// what it lacks is left out, and the frame goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/assets.h"
#include "assets/sync_table.h"
#include "effects/logo_3d.h"
#include "render/mesh.h"
#include "render/scene_targets.h"
#include "render/texture.h"
#include "tests/support/effects/showcase_calls.h"
#include "tests/support/os/data_folder.h"

namespace showcasetest {
namespace {

using gfx::RecordingDevice;

constexpr int32_t kChip = 6;
constexpr int32_t kShip = 7;  // its mesh is damaged
constexpr int32_t kKeys = 10; // its map is damaged

class ShowcaseWithoutSomeAssets : public ShowcaseCalls {
 protected:
  static void SetUpTestSuite() {
    // Damaged copies of a few assets in place of the real ones (the others
    // stay those built in), for the test program.
    static DataFolder damaged("damaged");
    for (const char* file : {"xwing.x", "keys_AO.png", "PP_ColorBlurV.fx"}) damaged.Write(file, "!");
    ShowcaseCalls::SetUpTestSuite();
  }
};

TEST_F(ShowcaseWithoutSomeAssets, ObjectWithoutMeshOrMapIsLeftOut) {
  ASSERT_EQ(GetMesh(logoObjectKinds[kShip].meshId), nullptr);
  ASSERT_EQ(GetTexture(logoObjectKinds[kKeys].textureId), nullptr);
  ASSERT_NE(GetMesh(logoObjectKinds[kKeys].meshId), nullptr);
  PlayLoudMusic();
  SetWireframeOverlay(true);
  AddLogoObject(kShip, Vector3::Zero);
  AddLogoObject(kChip, Vector3::Zero);
  AddLogoObject(kKeys, Vector3::Zero);
  const std::vector<std::string> calls = RenderCalls();
  size_t draws = 0, maps = 0;
  for (const std::string& call : calls) {
    draws += call.starts_with("DrawSubset(") ? 1 : 0;
    maps += call.starts_with("SetTexture(Data\\Scene.fx, g_txScene, texture#") ? 1 : 0;
  }
  EXPECT_EQ(draws, 2 * GetMesh(logoObjectKinds[kChip].meshId)->subsetCount) << "the chip, in both sweeps";
  EXPECT_EQ(maps, 2u);
  EXPECT_EQ(Device().GetRenderState(gfx::RenderState::FillMode), static_cast<uint32_t>(gfx::Fill::Solid));
}

TEST_F(ShowcaseWithoutSomeAssets, TheBloomRunsWithTheProgramsThereAre) {
  ASSERT_EQ(GetShader(ShaderId::PPColorBlurV), nullptr) << "the vertical blur";
  AddLogoObject(kChip, Vector3::Zero);
  const std::vector<std::string> calls = RenderCalls();
  size_t postPasses = 0;
  for (const std::string& call : calls) postPasses += call.starts_with("BeginPass(Data\\PP_") ? 1 : 0;
  // The enlargement of the four is the presentation's own.
  EXPECT_EQ(postPasses, 3u);
  const RendererState& r = GetRendererState();
  EXPECT_EQ(r.postCounter, 3u);
  EXPECT_EQ(r.postScale.x, 0.25f);
  EXPECT_EQ(r.postScale.y, 0.25f);
  EXPECT_EQ(CountOf(calls, "SetTexture(Data\\Scene.fx, g_txScene, " +
                               RecordingDevice::LabelOf(r.postTargets[1]->texture.get()) + ")"),
            1u)
      << "three steps drawn end in the second post target";
  EXPECT_NE(FirstOf(calls, "SetTechnique(Data\\2d.fx"), -1) << "the sharp picture is still laid over";
}

}  // namespace
}  // namespace showcasetest
