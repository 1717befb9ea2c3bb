/*
 * Steps a CDemo frame by frame on a fake clock and checks when timeline rows start, when effects
 * leave and when the end of the run is requested. A test registers its effect classes first and
 * builds the demo afterwards, since the loading effect already exists when the constructor
 * returns. Then clock.Frame sets a delta, RunFrame spends it, and the test reads time,
 * timelineIndex, active and the call log. Several tests set timelineIndex and time by hand to jump
 * straight to the rows they need, or past the last row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/display.h"
#include "app/keyboard.h"
#include "core/demo.h"
#include "core/timeline.h"
#include "platform/gfx/recording_device.h"
#include "support/core/fake_clock.h"
#include "support/core/isolated_registry.h"

namespace {

constexpr int64_t kSixtieth = 16667;  // microseconds

// A registry holding a recording double for every id the timeline uses.
// Frames draw on a device without a GPU: a frame whose scene cannot begin
// updates nothing.
class Sequencer : public ::testing::Test {
 protected:
  // The end flag and the key states are globals that outlive a test, so both are reset here; a
  // leftover end request would stop the full-timeline loop before its first frame.
  void SetUp() override {
    endRequested = false;
    ReleaseAllKeys();
    ASSERT_TRUE(DisplayStartUpOnDevice(std::make_unique<gfx::RecordingDevice>(), DisplaySettings{}));
  }
  void TearDown() override { DisplayTeardown(); }
  void RegisterTimelineClasses() {
    using enum EffectClassId;
    // Loading is left out on purpose: a test that wants the loading screen registers
    // FakeLoadingClass itself, and the others start with an empty demo.
    for (EffectClassId id : {Background, QarnLogo, UKLogo, MainLogo, Logo08, Strip, Logo3D, ZoomText, RGBSplit,
                             Wireframe, InfoText}) {
      classes.push_back(std::make_unique<RecordingEffectClass>(id, &log));
    }
  }
  // Ids of the active effects, front to back.
  static std::vector<EffectClassId> ActiveIds(CDemo& demo) {
    std::vector<EffectClassId> ids;
    for (CEffect* e : demo.active) ids.push_back(e->id);
    return ids;
  }

  IsolatedRegistry isolated;
  // Declared before classes, so it is destroyed after them; the recording classes keep a pointer
  // to it.
  EffectLog log;
  std::vector<std::unique_ptr<RecordingEffectClass>> classes;
  FakeClock clock;
};

// A loading screen that retires itself after a number of frames.
class FakeLoading : public CEffect {
 public:
  void Update(float dt) override {
    CEffect::Update(dt);
    // The count drops before the test, so a value of 3 retires the effect during its third update,
    // not after it.
    if (--framesLeft == 0) GetDemo()->Retire(this);
  }
  // Static so that a test can choose the count before CDemo creates the effect; framesLeft copies
  // it at construction. The value carries over to later tests, so a test that uses the class sets
  // it first.
  static inline int frames = 3;
  int framesLeft = frames;
};

class FakeLoadingClass : public CEffectClassImpl<FakeLoading> {
 public:
  EffectClassId GetId() override { return EffectClassId::Loading; }
  char* GetName(char* buffer) override { return CopyEffectClassName(buffer, "CLoading"); }
};

TEST_F(Sequencer, LoadingHoldsTheTimelineAndItsClock) {
  RegisterTimelineClasses();
  FakeLoading::frames = 50;
  FakeLoadingClass loadingClass;
  CDemo demo;
  ASSERT_NE(demo.loading, nullptr);
  ASSERT_EQ(demo.active.size(), 1u);
  EXPECT_EQ(demo.loading->remainingTime, 100000.0f);
  // 49 of the 50 loading frames pass here. At half a second each they would add 24.5 s to the
  // timeline if loading did not hold it at zero.
  for (int frame = 0; frame < 49; ++frame) {
    clock.Frame(500000);  // long frames would start rows if the clock ran
    demo.RunFrame();
    EXPECT_EQ(demo.time, 0.0f);
    EXPECT_EQ(demo.timelineIndex, 0);
  }
  clock.Frame(kSixtieth);
  demo.RunFrame();  // the loading screen retires in this frame...
  EXPECT_EQ(demo.loading, nullptr);
  EXPECT_TRUE(demo.active.empty());
  EXPECT_EQ(demo.timelineIndex, 0);
  EXPECT_GT(demo.time, 0.0f) << "...and the clock already advances by its delta";
  clock.Frame(kSixtieth);
  demo.RunFrame();
  EXPECT_EQ(ActiveIds(demo), std::vector<EffectClassId>({EffectClassId::Background})) << "row 0 starts the next frame";
}

TEST_F(Sequencer, WithoutALoadingClassTheTimelineStartsAtOnce) {
  RegisterTimelineClasses();
  CDemo demo;
  EXPECT_EQ(demo.loading, nullptr);
  EXPECT_TRUE(demo.active.empty());
  clock.Frame(kSixtieth);
  demo.RunFrame();
  EXPECT_EQ(ActiveIds(demo), std::vector<EffectClassId>({EffectClassId::Background}));
}

TEST_F(Sequencer, RowsWithOneStartTimeStartInConsecutiveFrames) {
  RegisterTimelineClasses();
  CDemo demo;
  demo.timelineIndex = 7;
  demo.time = 31.0f;
  // A zero delta keeps the time at 31 s, so the second row cannot owe its start to time passing.
  // It waits a frame because a frame starts at most one row.
  clock.Frame(0);
  demo.RunFrame();
  EXPECT_EQ(ActiveIds(demo), std::vector<EffectClassId>({EffectClassId::Strip}));
  demo.RunFrame();
  EXPECT_EQ(ActiveIds(demo), std::vector<EffectClassId>({EffectClassId::Strip, EffectClassId::Logo3D})) << "the showcase draws on top of the strip";
  EXPECT_EQ(demo.timelineIndex, 9);
}

TEST_F(Sequencer, AStallStartsOverdueRowsOnePerFrame) {
  RegisterTimelineClasses();
  CDemo demo;
  demo.timelineIndex = 6;
  demo.time = 30.0f;
  // Row 6 is due at 30 s, and the five-second delta carries the clock past the two rows after it.
  // They still start one by one, so the index reads 7, 8, 9 rather than jumping.
  clock.Frame(5000000);
  std::vector<int> indexAfterFrame;
  for (int frame = 0; frame < 3; ++frame) {
    demo.RunFrame();
    indexAfterFrame.push_back(demo.timelineIndex);
  }
  EXPECT_EQ(indexAfterFrame, std::vector<int>({7, 8, 9}));
}

TEST_F(Sequencer, UnregisteredRowsStartNothingButAdvance) {
  CDemo demo;  // no classes at all
  clock.Frame(kSixtieth);
  demo.RunFrame();
  // The index must move on even when no class can supply the effect, or one missing class would
  // hold back every later row.
  EXPECT_EQ(demo.timelineIndex, 1);
  EXPECT_TRUE(demo.active.empty());
}

TEST_F(Sequencer, RetiredChildIsRemovedFromItsParentBeforeDestruction) {
  CDemo demo;
  CEffect* parent = new RecordingEffect(&log, "parent");
  CEffect* child = new RecordingEffect(&log, "child");
  parent->SetDuration(10.0f);
  child->SetDuration(0.01f);
  parent->AddChild(child);
  demo.AddEffect(parent);
  // An index past the last row keeps the timeline from adding effects of its own to the log.
  demo.timelineIndex = TimelineRowCount;
  clock.Frame(kSixtieth);
  demo.RunFrame();
  EXPECT_TRUE(parent->children.empty());
  ASSERT_EQ(demo.active.size(), 1u);
  // The delta of 0.016667 s exceeds the child's 0.01 s, so it expires in this one frame. The order
  // also shows that a parent is updated and drawn before its child, and that deletion waits until
  // the child has been drawn.
  EXPECT_EQ(log.calls, std::vector<std::string>({"update parent", "render parent", "expire child", "update child",
                                                  "render child", "delete child"}))
      << "a child retired in its update is still drawn that frame";
}

TEST_F(Sequencer, ChildrenDoNotKeepTheRunAlive) {
  CDemo demo;
  CEffect* parent = new RecordingEffect(&log, "parent");
  CEffect* child = new RecordingEffect(&log, "child");
  parent->SetDuration(0.01f);
  child->SetDuration(100.0f);
  parent->AddChild(child);
  demo.AddEffect(parent);
  demo.timelineIndex = TimelineRowCount;
  clock.Frame(kSixtieth);
  demo.RunFrame();  // the parent retires
  EXPECT_FALSE(endRequested);
  demo.RunFrame();
  EXPECT_TRUE(endRequested) << "the end comes in the first frame that starts with nothing active";
  // The retired parent does not take its child with it here, so the test still owns the child and
  // must free it.
  delete child;
}

TEST_F(Sequencer, TheWholeTimelineRunsToItsEndAtAFixedStep) {
  RegisterTimelineClasses();
  FakeLoading::frames = 82;
  FakeLoadingClass loadingClass;
  CDemo demo;
  std::vector<int> startFrame(TimelineRowCount, -1);
  std::vector<float> clockAtStart(TimelineRowCount, -1.0f);
  int frame = 0;
  // The bound of 20000 frames is about 333 s, well past the expected 151 s, so a run that never
  // ends fails the assertion below instead of hanging.
  for (; frame < 20000 && !endRequested; ++frame) {
    clock.Frame(kSixtieth);
    // Index and time are read before RunFrame because a row is chosen by the time the frame begins
    // with, before the delta is added.
    int before = demo.timelineIndex;
    float clockBefore = demo.time;
    demo.RunFrame();
    if (demo.timelineIndex != before) {
      startFrame[before] = frame;
      clockAtStart[before] = clockBefore;
    }
  }
  ASSERT_TRUE(endRequested);
  EXPECT_TRUE(demo.active.empty());
  EXPECT_EQ(startFrame[0], 82) << "the frame after the loading screen retires";
  // Each row starts in the first frame whose clock has reached its start
  // time, or in the frame after its predecessor when they share it.
  const float step = frameDelta;
  for (int row = 0; row < TimelineRowCount; ++row) {
    ASSERT_GE(startFrame[row], 0) << row;
    EXPECT_GE(clockAtStart[row], Timeline[row].start) << "row " << row;
    bool sharesStart = row > 0 && Timeline[row - 1].start == Timeline[row].start;
    if (sharesStart) {
      EXPECT_EQ(startFrame[row], startFrame[row - 1] + 1) << "row " << row;
    } else if (row > 0) {  // row 0 waits for the loading screen instead
      // One step earlier the clock had not yet reached the start time, which proves that the row
      // was not a frame late.
      EXPECT_LT(clockAtStart[row] - step, Timeline[row].start) << "row " << row;
    }
  }
  // The zoom text expires last, 35 s after its start at 116 s.
  EXPECT_NEAR(demo.time, 151.0f, 0.1f);
}

TEST_F(Sequencer, SpaceBarRunsTheTimelineFourTimesFaster) {
  CDemo demo;
  FrameClock windowed(clock, IsSpeedUpKeyHeld);  // the clock of a run that reads the keys
  OnKeyDown(vk::Space);
  clock.Frame(250000);
  demo.RunFrame();
  // 0.25 s times 4 gives 1.0, and the frame after the key is released adds a plain 0.25. These
  // values are exact in binary, so equality is sound.
  EXPECT_EQ(demo.time, 1.0f);
  OnKeyUp(vk::Space);
  clock.Frame(250000);
  demo.RunFrame();
  EXPECT_EQ(demo.time, 1.25f);
}

}  // namespace
