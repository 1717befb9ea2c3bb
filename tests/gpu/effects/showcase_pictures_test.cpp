// The showcase on real GL with the real meshes, maps and programs, its
// objects added by hand in front of a fixed camera.
//
// KV_FRAMES_DIR=folder keeps a contact sheet of every kind at the start, the
// middle and the end of its life (contact_sheet.png) for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/logo_3d.h"
#include "platform/formats/png_encoder.h"
#include "assets/sync_table.h"
#include "render/scene_targets.h"
#include "render/texture.h"
#include "tests/support/effects/showcase_scene.h"

namespace showcasetest {
namespace {

constexpr uint32_t kWidth = 640, kHeight = 360;  // half a virtual unit per pixel
constexpr uint32_t kBlack = 0xFF000000u;
constexpr int32_t kDisc = 8;          // a flat square facing the camera at the end of its life
constexpr float kHalfLife = 3.5f;

uint32_t PixelAt(const std::vector<uint8_t>& rgba, uint32_t x, uint32_t y) {
  const uint8_t* p = &rgba[(size_t{y} * kWidth + x) * 4];
  return uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

int Brightest(uint32_t colour) {
  return std::max({static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
                   static_cast<int>(colour & 0xFF)});
}

// The box around every pixel that passes the test.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  size_t count = 0;
  float CentreX() const { return (x0 + x1 + 1) * 0.5f; }
  float CentreY() const { return (y0 + y1 + 1) * 0.5f; }
  float Width() const { return x1 - x0 + 1; }
  float Height() const { return y1 - y0 + 1; }
};

template <typename Test>
Box BoxOf(const std::vector<uint8_t>& rgba, Test covered) {
  Box box;
  for (uint32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = 0; x < kWidth; ++x) {
      if (!covered(PixelAt(rgba, x, y))) continue;
      box.x0 = std::min(box.x0, static_cast<float>(x));
      box.y0 = std::min(box.y0, static_cast<float>(y));
      box.x1 = std::max(box.x1, static_cast<float>(x));
      box.y1 = std::max(box.y1, static_cast<float>(y));
      ++box.count;
    }
  return box;
}

// The sharp picture is laid over the screen 64 units up and left of its
// corner and 64 units larger: a point of the scene target moves there.
float OnScreenX(float sceneX) { return sceneX * (kWidth + 32.0f) / kWidth - 32.0f; }
float OnScreenY(float sceneY) { return sceneY * (kHeight + 32.0f) / kHeight - 32.0f; }

class ShowcasePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    scene = ShowcaseScene::Get(kWidth, kHeight, &error);
    if (!scene) GTEST_SKIP() << error;
    scene->Reset();
  }
  void TearDown() override {
    if (scene) scene->Reset();
  }
  // An object at the end of its life, when it faces the camera.
  void ShowAged(int32_t kind, const Vector3& position) {
    AddLogoObject(kind, position);
    scene->Frame(kHalfLife);
    scene->Frame(kHalfLife);
    ASSERT_EQ(logoObjects.size(), 1u);
    ASSERT_EQ(logoObjects.front().life, 0.0f);
  }

  ShowcaseScene* scene = nullptr;
};

TEST_F(ShowcasePictures, NoObjectsLeaveOnlyTheTransparentClearColour) {
  scene->Frame(1.0f / 60.0f);
  const std::vector<uint8_t> target = scene->ReadTarget();
  const Box other = BoxOf(target, [](uint32_t c) { return c != 0x00FFFFFFu; });
  EXPECT_EQ(other.count, 0u);
  // Nothing reaches the screen: the picture keeps its own clear colour
  // (its alpha is no output's concern).
  scene->Frame(1.0f / 60.0f);
  const Box drawn = BoxOf(scene->ReadBackBuffer(), [](uint32_t c) { return (c & 0xFFFFFFu) != 0xFFFFFFu; });
  EXPECT_EQ(drawn.count, 0u);
}

TEST_F(ShowcasePictures, ObjectLandsInPlaceAndPictureStretchesFromBottomRight) {
  scene->SetBackdrop(kBlack);
  const Vector3 position(2.0f, -1.0f, 0.0f);
  ShowAged(kDisc, position);
  const std::vector<uint8_t> screen = scene->ReadBackBuffer();
  const std::vector<uint8_t> target = scene->ReadTarget();
  const Vector2 expected = scene->Project(position);
  const Box inScene = BoxOf(target, [](uint32_t c) { return c >> 24 == 0xFF; });
  ASSERT_GT(inScene.count, 1000u);
  EXPECT_NEAR(inScene.CentreX(), expected.x, 2.0f);
  EXPECT_NEAR(inScene.CentreY(), expected.y, 2.0f);
  // Away from the centre, so a picture laid over unstretched would miss.
  ASSERT_GT(std::abs(OnScreenX(expected.x) - expected.x), 4.0f);

  const Box onScreen = BoxOf(screen, [](uint32_t c) { return Brightest(c) > 100; });
  EXPECT_NEAR(onScreen.CentreX(), OnScreenX(inScene.CentreX()), 1.5f);
  EXPECT_NEAR(onScreen.CentreY(), OnScreenY(inScene.CentreY()), 1.5f);
  EXPECT_NEAR(onScreen.Width(), inScene.Width() * 672.0f / 640.0f, 1.5f);
  EXPECT_NEAR(onScreen.Height(), inScene.Height() * 392.0f / 360.0f, 1.5f);
}

TEST_F(ShowcasePictures, TheBloomLightsTheSurroundingsOfABrightObject) {
  scene->SetBackdrop(kBlack);
  ShowAged(kDisc, Vector3::Zero);
  const std::vector<uint8_t> screen = scene->ReadBackBuffer();
  // The glow lies where the object is in the scene; the sharp picture over
  // it is stretched up and left, so right of the scene's object only the
  // glow is left.
  const Box object = BoxOf(scene->ReadTarget(), [](uint32_t c) { return c >> 24 == 0xFF; });
  ASSERT_GT(object.count, 1000u);
  const uint32_t y = static_cast<uint32_t>(object.CentreY());
  const uint32_t right = static_cast<uint32_t>(object.x1);
  ASSERT_LT(OnScreenX(object.x1), object.x1 - 2);
  const int near = Brightest(PixelAt(screen, right + 2, y));
  const int further = Brightest(PixelAt(screen, right + 10, y));
  EXPECT_GE(near, 3) << "without the bloom the backdrop is black here";
  EXPECT_GT(near, further) << "fading with the distance";
  EXPECT_EQ(PixelAt(screen, right + 40, y), kBlack);
  EXPECT_EQ(PixelAt(screen, 5, 5), kBlack);
}

// The screen and the showcase's sharp picture of an object, with the
// overlay and the music as given.
struct SweptFrame {
  std::vector<uint8_t> screen, sharp;
};

SweptFrame WireframeFrame(ShowcaseScene& scene, bool overlay, bool music) {
  scene.Reset();
  scene.SetBackdrop(kBlack);
  SetWireframeOverlay(overlay);
  // Silence reads exactly 0; the first tone sits on band 100.
  scene.PlayMusicAt(music ? 0.3 : 2.0);
  EXPECT_EQ(GetSyncValue(SyncRow::ObjectWireframe) > 1.0f, music) << "the music fixture";
  AddLogoObject(kDisc, Vector3::Zero);
  scene.Frame(kHalfLife);
  scene.Frame(kHalfLife);
  SweptFrame frame;
  frame.screen = scene.ReadBackBuffer();
  frame.sharp = scene.ReadTarget();
  return frame;
}

TEST_F(ShowcasePictures, WireframeDrawsEdgesOnlyWithOverlayAndMusic) {
  const SweptFrame plain = WireframeFrame(*scene, false, false);
  EXPECT_EQ(WireframeFrame(*scene, true, false).screen, plain.screen) << "the overlay in silence";
  EXPECT_EQ(WireframeFrame(*scene, false, true).screen, plain.screen) << "the music without the overlay";
  const SweptFrame swept = WireframeFrame(*scene, true, true);
  EXPECT_NE(swept.screen, plain.screen);

  // On the sharp picture, before the bloom spreads every change.
  const Box object = BoxOf(plain.sharp, [](uint32_t c) { return c >> 24 == 0xFF; });
  ASSERT_GT(object.count, 1000u);
  size_t changed = 0, quiet = 0;
  for (uint32_t y = 1; y + 1 < kHeight; ++y)
    for (uint32_t x = 1; x + 1 < kWidth; ++x) {
      if (PixelAt(plain.sharp, x, y) >> 24 != 0xFF) continue;
      if (PixelAt(swept.sharp, x, y) != PixelAt(plain.sharp, x, y)) {
        ++changed;
        continue;
      }
      // Untouched with its whole neighbourhood: inside a face.
      bool untouched = true;
      for (uint32_t n = y - 1; n <= y + 1; ++n)
        for (uint32_t m = x - 1; m <= x + 1; ++m) untouched = untouched && PixelAt(swept.sharp, m, n) == PixelAt(plain.sharp, m, n);
      quiet += untouched ? 1 : 0;
    }
  EXPECT_GT(changed, object.count / 50) << "the edges are drawn over";
  EXPECT_GT(quiet, object.count / 3) << "the faces between them are not";
}

// --- The contact sheet ---

constexpr uint32_t kCellWidth = 220, kCellHeight = 180;

void Paste(std::vector<uint8_t>& sheet, uint32_t sheetWidth, const std::vector<uint8_t>& frame, uint32_t column,
           uint32_t row, uint32_t centreX, uint32_t centreY) {
  const uint32_t left = centreX - kCellWidth / 2, top = centreY - kCellHeight / 2;
  for (uint32_t y = 0; y < kCellHeight; ++y)
    for (uint32_t x = 0; x < kCellWidth; ++x) {
      const uint8_t* from = &frame[(size_t{top + y} * kWidth + left + x) * 4];
      uint8_t* to = &sheet[(size_t{row * kCellHeight + y} * sheetWidth + column * kCellWidth + x) * 4];
      std::copy(from, from + 4, to);
    }
}

TEST_F(ShowcasePictures, EveryKindIsDrawnAtTheStartTheMiddleAndTheEndOfItsLife) {
  const char* folder = std::getenv("KV_FRAMES_DIR");
  constexpr uint32_t kColumns = 6;  // two kinds a row
  constexpr uint32_t kRows = (LogoObjectKindCount + 1) / 2;
  const uint32_t sheetWidth = kColumns * kCellWidth;
  std::vector<uint8_t> sheet(size_t{sheetWidth} * kRows * kCellHeight * 4, 0xFF);
  const Vector2 centre = scene->Project(Vector3::Zero);
  const uint32_t cx = static_cast<uint32_t>(OnScreenX(centre.x)), cy = static_cast<uint32_t>(OnScreenY(centre.y));
  for (int32_t kind = 0; kind < LogoObjectKindCount; ++kind) {
    SCOPED_TRACE(::testing::Message() << "kind " << kind);
    scene->Reset();
    scene->SetBackdrop(0xFF303848u);
    AddLogoObject(kind, Vector3::Zero);
    const float steps[] = {0.0f, kHalfLife, kHalfLife};
    for (uint32_t age = 0; age < 3; ++age) {
      scene->Frame(steps[age]);
      const std::vector<uint8_t> frame = scene->ReadBackBuffer();
      const Box object = BoxOf(frame, [](uint32_t c) { return Brightest(c) > 100; });
      EXPECT_GT(object.count, 200u) << "age " << age;
      // Every object fits its cell, around the centre of the view.
      EXPECT_GT(object.x0, static_cast<float>(cx - kCellWidth / 2)) << "age " << age;
      EXPECT_LT(object.x1, static_cast<float>(cx + kCellWidth / 2)) << "age " << age;
      EXPECT_GT(object.y0, static_cast<float>(cy - kCellHeight / 2)) << "age " << age;
      EXPECT_LT(object.y1, static_cast<float>(cy + kCellHeight / 2)) << "age " << age;
      Paste(sheet, sheetWidth, frame, static_cast<uint32_t>(kind % 2) * 3 + age, static_cast<uint32_t>(kind / 2), cx,
            cy);
    }
  }
  if (!folder) return;
  std::filesystem::create_directories(folder);
  formats::WritePngFile(std::string(folder) + "/contact_sheet.png", sheet.data(), sheetWidth, kRows * kCellHeight,
                        formats::PngChannels::Rgba);
}

}  // namespace
}  // namespace showcasetest
