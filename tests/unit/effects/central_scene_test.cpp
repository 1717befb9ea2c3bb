#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "core/demo.h"
#include "effects/little_arrow.h"
#include "effects/logo_08.h"
#include "effects/logo_3d.h"
#include "effects/strip.h"
#include "render/camera.h"
#include "support/core/fake_clock.h"
#include "tests/support/effects/recorded_scene.h"
#include "tests/support/effects/scene_data.h"

namespace {

constexpr int64_t kSixtieth = 16667;  // microseconds
constexpr int32_t kFlyInRow = 6;      // the timeline row at 30 s

// The timeline from the fly-in on, frame by frame on a recording device,
// starting from the generators' program-start states.
class CentralScene : public scenetest::RecordedScene {
 protected:
  static void SetUpTestSuite() {
    RecordedScene::SetUpTestSuite();
    scenetest::PreloadEverything();
  }
  void SetUp() override {
    RecordedScene::SetUp();
    demo->time = 30.0f;
    demo->timelineIndex = kFlyInRow;
  }
  void Frame(int64_t microseconds) {
    clock.Frame(microseconds);
    demo->RunFrame();
    Device().ClearCalls();
  }
  CStrip* FindStrip() const {
    for (CEffect* effect : demo->active) {
      if (effect->id == EffectClassId::Strip) return dynamic_cast<CStrip*>(effect);
    }
    return nullptr;
  }
  bool Active(EffectClassId id) const {
    return std::any_of(demo->active.begin(), demo->active.end(), [id](CEffect* e) { return e->id == id; });
  }

  FakeClock clock;
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Within the scene: above the plane, no higher than the fly-in begins, and
// over the strip's head (the camera lags it by a few seconds at most).
void ExpectCameraOverTheStrip(const CStrip& strip, const char* when) {
  const Vector3& eye = GetCurrentCamera()->GetPosition();
  ASSERT_TRUE(Finite(eye)) << when;
  EXPECT_GE(eye.z, 0.2f) << when;
  EXPECT_LE(eye.z, 130.0f) << when;
  EXPECT_LE(std::hypot(eye.x - strip.trail.position.x, eye.y - strip.trail.position.y), 30.0f) << when;
}

TEST_F(CentralScene, FromTheFlyInToTheZoomTextTheCameraStaysInTheScene) {
  std::set<CEffect*> previousArrows;
  size_t spawned = 0;
  size_t mostArrowsAtOnce = 0;
  float previousHeight = 1e9f;
  Vector3 previousEye = GetCurrentCamera()->GetPosition();
  float largestStep = 0.0f;
  while (demo->time < 116.0f) {
    Frame(kSixtieth);
    const CStrip* strip = FindStrip();
    const Vector3 eye = GetCurrentCamera()->GetPosition();
    const float step = Length(Subtract(eye, previousEye));
    previousEye = eye;
    if (!strip) {
      // The fly-in: from (-60, 6, 310) down onto (0, 0, 120).
      ASSERT_TRUE(Active(EffectClassId::Logo08)) << demo->time;
      ASSERT_LE(eye.z, previousHeight) << demo->time;
      ASSERT_GE(eye.z, 120.0f) << demo->time;
      previousHeight = eye.z;
      continue;
    }
    ExpectCameraOverTheStrip(*strip, "running");
    if (HasFatalFailure()) return;
    // Smooth from the hand-over on: at most the follow's first rush.
    largestStep = std::max(largestStep, step);
    ASSERT_LT(step, 2.0f) << demo->time;
    // Addresses of arrows gone are reused: new ones are those not there in
    // the frame before.
    for (CEffect* child : strip->children) spawned += !previousArrows.count(child);
    previousArrows = std::set<CEffect*>(strip->children.begin(), strip->children.end());
    mostArrowsAtOnce = std::max(mostArrowsAtOnce, strip->children.size());
    if (demo->time > 37.0f) {
      ASSERT_FALSE(Active(EffectClassId::Logo08)) << "the square has gone by " << demo->time;
    }
  }
  const CStrip* strip = FindStrip();
  ASSERT_NE(strip, nullptr) << "the strip waits for the zoom text";
  EXPECT_TRUE(strip->ending);
  EXPECT_EQ(strip->trail.stepIndex, StripCommandCount);
  EXPECT_LE(strip->cameraHeight, 0.3f) << "dived onto the strip after its time";
  EXPECT_EQ(spawned, 45u);
  EXPECT_LE(mostArrowsAtOnce, 9u) << "each lives 8 s";
  EXPECT_EQ(strip->placedCount, 39);
  EXPECT_GT(largestStep, 0.5f) << "the camera did move";

  // The zoom text begins in the next frame, and the strip goes with it,
  // taking the arrows still growing beside it (the sanitizers see a leak
  // otherwise).
  EXPECT_FALSE(strip->children.empty());
  Frame(kSixtieth);
  if (zoomTextStarted) {
    EXPECT_EQ(FindStrip(), nullptr);
  }

  // A stall, then ordinary frames: the camera neither runs away nor dives
  // through the plane.
  Frame(10'000'000);
  for (int frame = 0; frame < 60; ++frame) Frame(kSixtieth);
  if (const CStrip* still = FindStrip()) {
    ExpectCameraOverTheStrip(*still, "after the stall");
  } else {
    const Vector3& eye = GetCurrentCamera()->GetPosition();
    EXPECT_TRUE(Finite(eye));
    EXPECT_LT(Length(eye), 2000.0f) << "within the far plane";
  }
}

TEST_F(CentralScene, StallWhileTheStripRunsLeavesTheCameraOverIt) {
  while (demo->time < 40.0f) Frame(kSixtieth);
  ASSERT_NE(FindStrip(), nullptr);
  Frame(10'000'000);
  for (int frame = 0; frame < 60; ++frame) {
    Frame(kSixtieth);
    const CStrip* strip = FindStrip();
    ASSERT_NE(strip, nullptr);
    ExpectCameraOverTheStrip(*strip, "after the stall");
    if (HasFatalFailure()) return;
  }
}

}  // namespace
