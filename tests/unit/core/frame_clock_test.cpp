#include <gtest/gtest.h>

#include <memory>

#include "core/frame_clock.h"

#include "app/keyboard.h"
#include "support/core/fake_clock.h"

namespace {

TEST(FrameClock, MeasuresTicksAndNeverGoesNegative) {
  FakeClock clock;
  clock.Set(1000);
  frameDelta = 0.5f;
  FrameClock::Start();
  EXPECT_EQ(frameDelta, 0.5f) << "Start leaves the delta alone";
  clock.Frame(20000);
  EXPECT_FLOAT_EQ(frameDelta, 0.02f);
  clock.Frame(0);
  EXPECT_EQ(frameDelta, 0.0f);
  clock.Frame(-5000);
  EXPECT_EQ(frameDelta, 0.0f) << "a counter that steps back gives 0";
  clock.Frame(2000000);
  EXPECT_EQ(frameDelta, 2.0f) << "no upper limit";
}

TEST(FrameClock, StartRestartsTheMeasurement) {
  FakeClock clock;
  FrameClock::Start();
  clock.Advance(3000000);  // loading an asset
  FrameClock::Start();
  clock.Frame(10000);
  EXPECT_FLOAT_EQ(frameDelta, 0.01f);
}

TEST(ScaledDelta, IsFourTimesTheDeltaWhileSpaceIsHeld) {
  ReleaseAllKeys();
  FakeClock counter;
  frameDelta = 0.0123f;
  OnKeyDown(vk::Space);
  EXPECT_EQ(GetScaledDelta(), 0.0123f) << "a clock without the key never speeds up";
  {
    FrameClock windowed(counter, IsSpeedUpKeyHeld);
    EXPECT_EQ(GetScaledDelta(), static_cast<float>(0.0123f * 4.0));
    OnKeyUp(vk::Space);
    EXPECT_EQ(GetScaledDelta(), 0.0123f);
    OnKeyDown(vk::Space);
  }
  EXPECT_EQ(GetScaledDelta(), 0.0123f) << "the covered clock serves again, without the key";
  ReleaseAllKeys();
}

// A run's clock covers the one before it while it lives; that one then
// measures from the moment it serves again, not across the time covered.
TEST(FrameClock, TheCoveredClockRestartsWhenTheRunsClockGoes) {
  FakeClock outer;
  {
    FakeClock inner;
    inner.Frame(40000);
    EXPECT_FLOAT_EQ(frameDelta, 0.04f) << "the newest clock ticks";
    outer.Advance(5000000);
  }
  outer.Frame(10000);
  EXPECT_FLOAT_EQ(frameDelta, 0.01f);

  // One that outlives a clock made after it: the newer one serves on.
  auto older = std::make_unique<FakeClock>();
  FakeClock newer;
  older.reset();
  newer.Frame(30000);
  EXPECT_FLOAT_EQ(frameDelta, 0.03f);
}

TEST(Keyboard, RepeatStaysDownAndCodesWrapAt256) {
  ReleaseAllKeys();
  OnKeyDown('A');
  OnKeyDown('A');
  EXPECT_EQ(IsKeyDown('A'), 1);
  OnKeyUp('A');
  EXPECT_EQ(IsKeyDown('A'), 0);
  OnKeyDown(vk::Space);
  EXPECT_EQ(IsKeyDown(0x120), 1);
  ReleaseAllKeys();
  EXPECT_EQ(IsKeyDown(vk::Space), 0);
}

}  // namespace
