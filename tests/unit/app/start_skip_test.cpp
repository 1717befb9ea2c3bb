// Starting part-way on a recording device: the loading frames are drawn,
// the later frames up to the start have every update and render made but
// reach the device only as states and parameters, and the first frame at
// the start makes exactly the calls that frame makes in a run from the
// beginning.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/fixed_step.h"
#include "app/start_skip.h"
#include "assets/music.h"
#include "core/demo.h"
#include "platform/gfx/recording_device.h"
#include "render/draw2d.h"
#include "support/core/isolated_registry.h"

namespace {

constexpr int kFps = 4;
constexpr double kStart = 3.0;

// Loads for three frames, starts the music in the third and retires two
// frames later, drawing a bar meanwhile.
class LoadingDouble : public CEffect {
 public:
  void Update(float dt) override {
    CEffect::Update(dt);
    ++frames;
    if (frames == 3) GetDemo()->StartMusic();
    if (frames == 5) GetDemo()->Retire(this);
  }
  void Render() override { DrawQuad({0, 0}, {frames * 10.0f, 10}, 0xFFFFFFFF); }
  int frames = 0;
};

class LoadingDoubleClass : public CEffectClassImpl<LoadingDouble> {
 public:
  EffectClassId GetId() override { return EffectClassId::Loading; }
  char* GetName(char* buffer) override { return CopyEffectClassName(buffer, "CLoading"); }
};

// The backdrop's row: its state and its quad follow its age, so a frame
// shows what it has lived through.
class AgingQuad : public CEffect {
 public:
  void Update(float dt) override {
    CEffect::Update(dt);
    age += dt;
    // A state set only now and then: the frames after inherit it.
    if (static_cast<int>(age * kFps) % 5 == 0) GetDevice()->SetRenderState(gfx::RenderState::AlphaRef, static_cast<uint32_t>(age * 10));
  }
  void Render() override { DrawQuad({age * 7, 5}, {20, 20}, 0xFF000000u | static_cast<uint32_t>(age * 1000)); }
  float age = 0;
};

class AgingQuadClass : public CEffectClassImpl<AgingQuad> {
 public:
  EffectClassId GetId() override { return EffectClassId::Background; }
  char* GetName(char* buffer) override { return CopyEffectClassName(buffer, "CBackground"); }
};

struct Recorded {
  std::vector<std::string> calls;  // every device call, in order
  std::vector<std::string> firstFrame;  // the calls of the first frame at the start
  long framesBefore = 0;  // frames stepped before that one
  float time = 0;  // the timeline clock as it begins
};

bool IsWork(const std::string& call) {
  return call.starts_with("Clear(") || call.starts_with("DrawPrimitiveUP(") || call.starts_with("DrawSubset(") ||
         call == "Present()";
}

class StartSkipTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UseMusicClock();
    InitSound();
  }
  void TearDown() override { endRequested = false; }

  // A run on a device of its own, started part-way or from the beginning,
  // up to and through the first frame at kStart.
  Recorded Run(bool skipping) {
    Recorded record;
    auto owned = std::make_unique<gfx::RecordingDevice>();
    gfx::RecordingDevice* device = owned.get();
    EXPECT_TRUE(DisplayStartUpOnDevice(std::move(owned), DisplaySettings{}));
    {
      IsolatedRegistry isolated;
      LoadingDoubleClass loadingClass;
      AgingQuadClass quadClass;
      FixedStep step(kFps);
      CDemo demo;
      if (skipping) {
        step.BeginSkip(kStart);
        while (step.SkipFrame(demo)) {
        }
      } else {
        while (!ReachedTime(demo, kStart)) step.Step(demo);
      }
      const size_t before = device->Calls().size();
      record.time = demo.time;
      record.framesBefore = step.Frames();
      step.Step(demo);
      record.calls = device->CallStrings();
      record.firstFrame.assign(record.calls.begin() + static_cast<long>(before), record.calls.end());
    }
    DisplayTeardown();
    return record;
  }
};

TEST_F(StartSkipTest, SkippedFramesSetOnlyStatesAndTheFirstIsAFullRunsFrame) {
  const Recorded full = Run(false);
  const Recorded skipped = Run(true);

  EXPECT_EQ(skipped.framesBefore, full.framesBefore) << "the same frame of the run";
  EXPECT_EQ(skipped.time, full.time);
  EXPECT_GE(skipped.time, kStart - 1e-4);
  EXPECT_EQ(skipped.firstFrame, full.firstFrame);
  EXPECT_TRUE(std::any_of(skipped.firstFrame.begin(), skipped.firstFrame.end(), IsWork)) << "it is drawn";

  const auto& calls = skipped.calls;
  const auto on = std::find(calls.begin(), calls.end(), "SetDiscard(on)");
  const auto off = std::find(calls.begin(), calls.end(), "SetDiscard(off)");
  ASSERT_NE(on, calls.end());
  ASSERT_NE(off, calls.end());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetDiscard(on)"), 1);
  // Three loading frames are drawn, the music starting in the last.
  EXPECT_EQ(std::count(calls.begin(), on, "Present()"), 3);
  EXPECT_TRUE(std::none_of(on, off, IsWork)) << "nothing drawn while skipping";
  // ...yet every frame set its states and drew through its programs.
  EXPECT_GT(std::count(on, off, "BeginScene()"), 10);
  EXPECT_EQ(std::count(on, off, "BeginScene()"), skipped.framesBefore - 3);
  EXPECT_TRUE(std::any_of(on, off, [](const std::string& c) { return c.starts_with("SetRenderState(AlphaRef"); }));
  EXPECT_TRUE(std::any_of(on, off, [](const std::string& c) { return c.starts_with("BeginPass("); }));
}

}  // namespace
