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

namespace {

constexpr TextureId kMissingLabel = TextureId::LeftO0;

// Damaged copies of the "08" picture and of one label in place of the real
// ones (the others stay those built in), for the life of the test program.
class DamagedPictures {
 public:
  DamagedPictures() : folder(std::filesystem::temp_directory_path() / ("kv_damaged_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    for (const char* file : {"08.png", "left_o_0.png"}) std::ofstream(folder / file) << "!";
    setenv("KELVANE_DATA", folder.c_str(), 1);
  }
  ~DamagedPictures() {
    unsetenv("KELVANE_DATA");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

 private:
  std::filesystem::path folder;
};

class CentralSceneWithoutSomePictures : public scenetest::RecordedScene {
 protected:
  static void SetUpTestSuite() {
    // After the stand-in pictures, which it replaces.
    RecordedScene::SetUpTestSuite();
    static DamagedPictures damaged;
    scenetest::PreloadEverything();
  }
};

TEST_F(CentralSceneWithoutSomePictures, FlyInWithoutItsPictureStillCarriesTheCamera) {
  ASSERT_EQ(GetTexture(TextureId::Logo08), nullptr);
  auto* logo = dynamic_cast<C08Logo*>(CreateEffect(EffectClassId::Logo08, 1.0f));
  demo->AddEffect(logo);
  logo->Update(0.25f);
  Device().ClearCalls();
  logo->Render();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(GetCurrentCamera()->GetPosition().z, 120.0f) << "so the strip takes it over from there";
}

TEST_F(CentralSceneWithoutSomePictures, StripLeavesOutOnlyTheSegmentsWithoutALabel) {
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
