// The fly-in's square and the strip on real GL with the test's own
// pictures: where they land in the picture and in which colours.
//
// KV_FRAMES_DIR=folder keeps the pictures for people to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include "app/display.h"
#include "assets/assets.h"
#include "core/demo.h"
#include "core/effect_class.h"
#include "core/timeline.h"
#include "effects/little_arrow.h"
#include "effects/logo_3d.h"
#include "effects/strip.h"
#include "platform/formats/png_encoder.h"
#include "render/camera.h"
#include "support/core/fake_clock.h"
#include "tests/support/effects/headless_scene.h"
#include "tests/support/effects/scene_data.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 180;
constexpr int64_t kSixtieth = 16667;  // microseconds

struct Rgb {
  int r, g, b;
};

Rgb Of(uint32_t colour) {
  return {static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
          static_cast<int>(colour & 0xFF)};
}

void ExpectNear(Rgb actual, Rgb expected, int tolerance, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

// One headless display and the test's pictures for the test program; each
// test gets a sequencer of its own without a loading screen or timeline.
class CentralPictures : public scenetest::HeadlessScene {
 protected:
  static void SetUpTestSuite() {
    DisplaySettings settings;
    settings.width = static_cast<float>(kWidth);
    settings.height = static_cast<float>(kHeight);
    StartScene(settings);
  }
  void SetUp() override {
    HeadlessScene::SetUp();
    // Only the effects a test adds.
    demo->timelineIndex = TimelineRowCount;
  }

  void Frame(int64_t microseconds) {
    clock.Frame(microseconds);
    demo->RunFrame();
    DevicePresent();
  }
  void Read() {
    ASSERT_TRUE(DeviceReadBackBuffer(rgba));
    if (const char* folder = std::getenv("KV_FRAMES_DIR")) {
      std::filesystem::create_directories(folder);
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      formats::WritePngFile(std::string(folder) + "/" + name + ".png", rgba.data(), kWidth, kHeight,
                            formats::PngChannels::Rgba);
    }
  }
  // The picture's colour where a point of the world lands through the
  // current camera.
  Rgb At(const Vector3& world) const {
    const CCamera& camera = *GetCurrentCamera();
    Matrix4 toClip = camera.GetView();
    toClip.Multiply(camera.GetProjection());
    const float* m = toClip.Data();
    const float x = world.x * m[0] + world.y * m[4] + world.z * m[8] + m[12];
    const float y = world.x * m[1] + world.y * m[5] + world.z * m[9] + m[13];
    const float w = world.x * m[3] + world.y * m[7] + world.z * m[11] + m[15];
    const auto px = static_cast<uint32_t>((x / w + 1.0f) * 0.5f * kWidth);
    const auto py = static_cast<uint32_t>((1.0f - y / w) * 0.5f * kHeight);
    EXPECT_LT(px, kWidth);
    EXPECT_LT(py, kHeight);
    if (px >= kWidth || py >= kHeight) return {-1, -1, -1};
    const uint8_t* p = &rgba[(size_t{py} * kWidth + px) * 4];
    return {p[0], p[1], p[2]};
  }

  FakeClock clock;
  std::vector<uint8_t> rgba;
};

constexpr Rgb kWhite{255, 255, 255};

TEST_F(CentralPictures, SquareLiesUprightUnderTheCameraWhenTheFlyInArrives) {
  demo->AddEffect(CreateEffect(EffectClassId::Logo08, 1.0f));
  Frame(250000);  // long enough to arrive at once
  Read();
  const scenetest::StandInPicture& picture = scenetest::Picture(IdNumber(TextureId::Logo08));
  const float qw = static_cast<float>(picture.width) * 0.025f;  // half a quadrant's width
  const float qh = static_cast<float>(picture.height) * 0.025f;
  ExpectNear(At(Vector3(-0.25f - qw, 10.0f + qh, 0.0f)), Of(scenetest::kSquareColours[0]), 1, "top left");
  ExpectNear(At(Vector3(-0.25f + qw, 10.0f + qh, 0.0f)), Of(scenetest::kSquareColours[1]), 1, "top right");
  ExpectNear(At(Vector3(-0.25f - qw, 10.0f - qh, 0.0f)), Of(scenetest::kSquareColours[2]), 1, "bottom left");
  ExpectNear(At(Vector3(-0.25f + qw, 10.0f - qh, 0.0f)), Of(scenetest::kSquareColours[3]), 1, "bottom right");
  ExpectNear(At(Vector3(-0.25f - 5.0f * qw, 10.0f, 0.0f)), kWhite, 0, "beside it");
}

TEST_F(CentralPictures, StripShowsItsLabelsTintedAndFadesInBehindTheHead) {
  demo->AddEffect(CreateEffect(EffectClassId::Strip, 80.0f));
  for (int frame = 0; frame < 120; ++frame) Frame(kSixtieth);
  Read();
  const auto* strip = dynamic_cast<const CStrip*>(demo->active.front());
  ASSERT_NE(strip, nullptr);
  // Two seconds straight down -y from the origin; the head is at y = -16.
  const float head = strip->trail.position.y;
  ASSERT_NEAR(head, -16.0f, 0.2f);
  ASSERT_NEAR(strip->trail.position.x, 0.0f, 1e-3f);
  // The stand-in labels are grey 0x80 times the strip's tint.
  const Rgb labelled{0x80, 0x80 * 0xE5 / 255, 0x80};
  ExpectNear(At(Vector3(0.0f, head + 12.0f, 0.0f)), labelled, 2, "a second behind the head: opaque");
  ExpectNear(At(Vector3(1.6f, head + 12.0f, 0.0f)), kWhite, 0, "beside the strip's two units");
  // The newest second of the strip comes up from transparent.
  const Rgb newest = At(Vector3(0.0f, head + 0.1f, 0.0f));
  const Rgb halfway = At(Vector3(0.0f, head + 4.0f, 0.0f));
  EXPECT_GT(newest.g, 240);
  EXPECT_LT(halfway.g, newest.g - 40);
  EXPECT_GT(halfway.g, labelled.g + 40);
}

}  // namespace
