/*
 * Runs the demo with a single effect in place of its timeline, on a fake clock and a recording
 * device. PlayAlone takes the class and its seconds; the loading screen runs first, and the chosen
 * effect starts in the frame after it has gone, with the camera back where it stood. The run ends
 * when the seconds have passed or the effect has retired. The clock is moved on before each
 * RunFrame, so every frame lasts half a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/display.h"
#include "core/demo.h"
#include "platform/gfx/recording_device.h"
#include "render/camera.h"
#include "support/core/fake_clock.h"
#include "support/core/isolated_registry.h"

namespace {

constexpr int64_t kHalfSecond = 500000;  // microseconds
constexpr EffectClassId kPlayed = EffectClassId::Scroller;

// A loading screen that moves the camera, as the real one does for its
// arrows, and retires itself in its second frame.
class CameraMovingLoading : public CEffect {
 public:
  void Update(float dt) override {
    CEffect::Update(dt);
    if (++frames == 2) GetDemo()->Retire(this);
  }
  void Render() override {
    GetCurrentCamera()->SetPosition(Vector3(-45.0f, 0.0f, 128.0f));
    GetCurrentCamera()->SetTarget(Vector3(-45.0f, 0.0f, 0.0f), Vector3::UnitY);
  }
  int frames = 0;
};

class CameraMovingLoadingClass : public CEffectClassImpl<CameraMovingLoading> {
 public:
  EffectClassId GetId() override { return EffectClassId::Loading; }
  char* GetName(char* buffer) override { return CopyEffectClassName(buffer, "CLoading"); }
};

// Every class of the timeline and the one played, as recording doubles.
class PlayAlone : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag outlives a single test, so it is cleared on both sides: left set by one run, it
    // would stop the frame loop of another before its first frame.
    endRequested = false;
    ASSERT_TRUE(DisplayStartUpOnDevice(std::make_unique<gfx::RecordingDevice>(), DisplaySettings{}));
    using enum EffectClassId;
    // Loading is not among these ids because loadingClass already serves it.
    for (EffectClassId id : {Background, QarnLogo, UKLogo, MainLogo, Logo08, Strip, Logo3D, ZoomText, RGBSplit,
                             Wireframe, InfoText, kPlayed}) {
      classes.push_back(std::make_unique<RecordingEffectClass>(id, &log));
    }
  }
  void TearDown() override {
    endRequested = false;
    DisplayTeardown();
  }
  // Runs frames of half a second until the loading screen is gone.
  void FinishLoading(CDemo& demo) {
    while (demo.loading) {
      clock.Frame(kHalfSecond);
      demo.RunFrame();
    }
  }
  void Frame(CDemo& demo) {
    clock.Frame(kHalfSecond);
    demo.RunFrame();
  }

  // Declared before the factories, so it is built before they register and destroyed after they
  // have left.
  IsolatedRegistry isolated;
  EffectLog log;
  std::vector<std::unique_ptr<RecordingEffectClass>> classes;
  CameraMovingLoadingClass loadingClass;
  FakeClock clock;
};

TEST_F(PlayAlone, StartsOnlyThatClassAfterLoadingWithTheCameraAsTheRunBegan) {
  CDemo demo;
  const Vector3 start = GetCurrentCamera()->GetPosition();
  demo.PlayAlone(kPlayed, 3.0f);
  FinishLoading(demo);
  EXPECT_NE(GetCurrentCamera()->GetPosition().x, start.x) << "the loading screen moved it";
  EXPECT_TRUE(demo.active.empty());
  Frame(demo);
  ASSERT_EQ(demo.active.size(), 1u);
  CEffect* played = demo.active.front();
  EXPECT_EQ(played->id, kPlayed);
  EXPECT_EQ(played->remainingTime, 3.0f - 0.5f) << "its duration, less the frame it has run";
  const Vector3 now = GetCurrentCamera()->GetPosition();
  EXPECT_EQ(now.x, start.x);
  EXPECT_EQ(now.y, start.y);
  EXPECT_EQ(now.z, start.z);
  // No row of the timeline follows, however long it plays.
  for (int frame = 0; frame < 4; ++frame) Frame(demo);
  // Five frames of 0.5 s use 2.5 of its 3 seconds, so the effect has not expired yet.
  EXPECT_EQ(demo.active.size(), 1u);
  EXPECT_EQ(demo.active.front(), played);
}

TEST_F(PlayAlone, TheRunEndsOnceItsSecondsHavePassed) {
  CDemo demo;
  demo.PlayAlone(kPlayed, 2.0f);
  FinishLoading(demo);
  // The loading screen's last frame already counts half a second.
  std::vector<float> timesPlayed;
  // The cap of ten frames ends the loop if the end is never requested.
  while (!endRequested && timesPlayed.size() < 10) {
    Frame(demo);
    timesPlayed.push_back(demo.time);
  }
  EXPECT_TRUE(endRequested);
  // Loading leaves the time at 0.5, so the first frame here reads 1.0. The flag is seen set only
  // after the frame that follows the one at 2.0, which is why 2.5 is recorded too.
  EXPECT_EQ(timesPlayed, (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f})) << "the frame at 2 s asks for the end";
}

TEST_F(PlayAlone, TheRunEndsSoonerWhenTheEffectRetiresItself) {
  CDemo demo;
  demo.PlayAlone(kPlayed, 20.0f);
  FinishLoading(demo);
  Frame(demo);
  ASSERT_EQ(demo.active.size(), 1u);
  demo.Retire(demo.active.front());
  // The first frame after the retirement does not request the end yet; the second does.
  Frame(demo);
  EXPECT_FALSE(endRequested);
  Frame(demo);
  EXPECT_TRUE(endRequested);
}

TEST_F(PlayAlone, ASecondStartOfTheMusicKeepsTheOneStream) {
  CDemo demo;
  demo.StartMusic();
  MusicStream* first = demo.music;
  ASSERT_NE(first, nullptr);
  demo.StartMusic();
  EXPECT_EQ(demo.music, first);
}

}  // namespace
