// The fly-in and the strip when some of their pictures did not load: what
// is missing is left out, and everything else goes on as before.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/assets.h"
#include "core/effect_class.h"
#include "effects/logo_08.h"
#include "effects/strip.h"
#include "render/camera.h"
#include "tests/support/effects/recorded_scene.h"
#include "tests/support/effects/scene_data.h"
#include "tests/support/os/data_folder.h"

namespace {

constexpr TextureId kMissingLabel = TextureId::LeftO0;

class CentralSceneWithoutSomePictures : public scenetest::RecordedScene {
 protected:
  static void SetUpTestSuite() {
    // After the stand-in pictures, which it replaces.
    RecordedScene::SetUpTestSuite();
    // Damaged copies of the "08" picture and of one label in place of the
    // real ones (the others stay those built in), for the test program.
    static DataFolder damaged("damaged");
    for (const char* file : {"08.png", "left_o_0.png"}) damaged.Write(file, "!");
    scenetest::PreloadEverything();
  }
};

TEST_F(CentralSceneWithoutSomePictures, FlyInWithoutPictureStillCarriesCamera) {
  ASSERT_EQ(GetTexture(TextureId::Logo08), nullptr);
  auto* logo = dynamic_cast<C08Logo*>(CreateEffect(EffectClassId::Logo08, 1.0f));
  demo->AddEffect(logo);
  logo->Update(0.25f);
  Device().ClearCalls();
  logo->Render();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(GetCurrentCamera()->GetPosition().z, 120.0f) << "so the strip takes it over from there";
}

TEST_F(CentralSceneWithoutSomePictures, StripLeavesOutOnlyUnlabelledSegments) {
  ASSERT_EQ(GetTexture(kMissingLabel), nullptr);
  auto* strip = dynamic_cast<CStrip*>(CreateEffect(EffectClassId::Strip, 80.0f));
  demo->AddEffect(strip);
  int32_t expected = 0;
  for (size_t i = 0; i < CStrip::kSegmentCount; ++i) {
    strip->ribCount[i] = 9;
    expected += strip->labelId[i] != kMissingLabel;
  }
  ASSERT_LT(expected, CStrip::kSegmentCount) << "some segment should carry the missing label";
  Device().ClearCalls();
  strip->Render();
  EXPECT_EQ(static_cast<int32_t>(Draws().size()), expected);
}

}  // namespace
