// The RGB-split and wireframe switches: on from construction to destruction.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/display.h"
#include "core/demo.h"
#include "core/effect_class.h"
#include "core/frame_clock.h"
#include "core/timeline.h"
#include "effects/logo_3d.h"
#include "effects/rgb_split.h"
#include "effects/wireframe.h"
#include "platform/gfx/recording_device.h"
#include "render/device_context.h"
#include "tests/support/core/isolated_registry.h"

namespace {

// A factory of the real class under its id, for a registry of its own.
template <class T>
class OnlyFactory final : public CEffectClassImpl<T> {
 public:
  // The id is handed in and the name is a fixed word, so the factory needs nothing from the real
  // class's own factory; only the object it makes is real.
  explicit OnlyFactory(EffectClassId effectId) : id(effectId) {}
  EffectClassId GetId() override { return id; }
  char* GetName(char* buffer) override { return CopyEffectClassName(buffer, "only"); }

 private:
  EffectClassId id;
};

struct SwitchCase {
  const char* name;
  EffectClassId id;
  std::function<bool(const CDemo&)> on;
};

// The split flag is a member of the demo while the wireframe flag is a global, so each row brings
// its own way to read it.
const SwitchCase kSwitches[] = {
    {"CRGBSplit", EffectClassId::RGBSplit, [](const CDemo& demo) { return demo.rgbSplitOn; }},
    {"CWireframe", EffectClassId::Wireframe, [](const CDemo&) { return wireframeOverlay; }},
};

class Switches : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The device outlives this suite and may exist already; it is started only once.
    if (GetDevice()) return;
    DisplaySettings settings;
    settings.width = 320.0f;
    settings.height = 180.0f;
    ASSERT_TRUE(DisplayStartUpOnDevice(std::make_unique<gfx::RecordingDevice>(320, 180), settings));
  }
  void SetUp() override {
    // This holds only until SetUp returns: the demo is built against an isolated registry, and the
    // tests then see the real factories again.
    IsolatedRegistry noLoadingScreen;
    demo = std::make_unique<CDemo>();
    // Past the last row: nothing but what a test adds.
    demo->timelineIndex = TimelineRowCount;
  }
  void TearDown() override {
    demo.reset();
    // The overlay is a global, so destroying the demo does not reset it; left on, it would leak
    // into the next test.
    SetWireframeOverlay(false);
  }
  void Frame(float dt) {
    frameDelta = dt;
    demo->RunFrame();
  }

  std::unique_ptr<CDemo> demo;
};

TEST_F(Switches, EachClassIsMadeByItsIdUnderItsNameAndAddsNothingToAnEffect) {
  for (const SwitchCase& c : kSwitches) {
    int found = 0;
    for (CEffectClass* factory = CEffectClass::registryHead; factory; factory = factory->next) {
      if (factory->GetId() != c.id) continue;
      ++found;
      char name[257];
      EXPECT_STREQ(factory->GetName(name), c.name);
      // The size of the base class means there is no room for state of its own: on and off must be
      // kept outside the effect.
      EXPECT_EQ(factory->GetSize(), sizeof(CEffect)) << c.name;
    }
    EXPECT_EQ(found, 1) << c.name;
  }
  // The temporary owner lives to the end of the statement, so the cast pointer is compared before
  // the effect is freed.
  EXPECT_NE(dynamic_cast<CRGBSplit*>(std::unique_ptr<CEffect>(CreateEffect(EffectClassId::RGBSplit, 1.0f)).get()), nullptr);
  EXPECT_NE(dynamic_cast<CWireframe*>(std::unique_ptr<CEffect>(CreateEffect(EffectClassId::Wireframe, 1.0f)).get()), nullptr);
}

TEST_F(Switches, OnWhileOneLivesAndTheFirstOfTwoDestroyedTurnsItOff) {
  for (const SwitchCase& c : kSwitches) {
    SCOPED_TRACE(c.name);
    // Both flags must start off, or the check after creation would prove nothing.
    ASSERT_FALSE(c.on(*demo));
    std::unique_ptr<CEffect> first(CreateEffect(c.id, 1.0f));
    EXPECT_TRUE(c.on(*demo));
    std::unique_ptr<CEffect> second(CreateEffect(c.id, 1.0f));
    first.reset();
    EXPECT_FALSE(c.on(*demo)) << "a plain flag: the other instance still lives";
    second.reset();
    EXPECT_FALSE(c.on(*demo));
  }
}

TEST_F(Switches, TheTimelineHoldsEachOnInItsWindowsAndBothTogetherAt88) {
  IsolatedRegistry onlyTheSwitches;
  // Factories link themselves, and go before the registry is put back.
  const OnlyFactory<CRGBSplit> split(EffectClassId::RGBSplit);
  const OnlyFactory<CWireframe> wireframe(EffectClassId::Wireframe);
  demo->timelineIndex = 0;
  struct Window {
    float from, to;
  };
  const Window splitWindows[] = {{57, 60}, {69, 72}, {88, 91}, {112, 116}};
  const Window wireframeWindows[] = {{49, 51}, {62, 64}, {88, 91}, {102, 104}};
  // Well inside a window or well outside every one; the edges are the
  // sequencer's matter.
  auto expected = [](float t, const auto& windows) -> int {
    // Gives 1 for on, 0 for off and -1 for too near an edge to judge. For the window 57 to 60, t =
    // 58 gives 1, t = 57.125 gives -1 and t = 56.5 gives 0.
    for (const Window& w : windows) {
      if (t > w.from + 0.25f && t < w.to - 0.25f) return 1;
      if (t > w.from - 0.25f && t < w.to + 0.25f) return -1;
    }
    return 0;
  };
  bool bothSeen = false;
  while (demo->time < 118.0f) {
    Frame(0.125f);
    const float t = demo->time;
    const int splitOn = expected(t, splitWindows), wireframeOn = expected(t, wireframeWindows);
    if (splitOn >= 0) {
      ASSERT_EQ(demo->rgbSplitOn, splitOn == 1) << "at " << t;
    }
    if (wireframeOn >= 0) {
      ASSERT_EQ(wireframeOverlay, wireframeOn == 1) << "at " << t;
    }
    // Latches once both flags were really on in a shared window; without it the test could pass
    // with no overlap checked.
    bothSeen = bothSeen || (splitOn == 1 && wireframeOn == 1 && demo->rgbSplitOn && wireframeOverlay);
  }
  EXPECT_TRUE(bothSeen) << "88 to 91 s";
}

TEST_F(Switches, TheSplitEasesInAndOutWhileTheWireframeFollowsAtOnce) {
  // The test does not delete these two: their removal by the demo is what runs the destructors
  // that clear the flags.
  CEffect* split = CreateEffect(EffectClassId::RGBSplit, 0.03f);
  CEffect* wireframe = CreateEffect(EffectClassId::Wireframe, 0.03f);
  demo->AddEffect(split);
  demo->AddEffect(wireframe);
  EXPECT_TRUE(wireframeOverlay);
  EXPECT_EQ(demo->rgbSplitAmount, 0.0f);
  Frame(0.02f);
  // The amount closes 2 * dt of its gap to 1 each frame: 0 + 1 * 0.04 = 0.04, then 0.04 + 0.96 *
  // 0.04 = 0.0784.
  EXPECT_FLOAT_EQ(demo->rgbSplitAmount, 0.04f);
  Frame(0.02f);  // both expire and go at the end of this frame
  EXPECT_FLOAT_EQ(demo->rgbSplitAmount, 0.0784f);
  EXPECT_TRUE(demo->active.empty());
  EXPECT_FALSE(wireframeOverlay);
  EXPECT_FALSE(demo->rgbSplitOn);
  Frame(0.02f);
  EXPECT_FLOAT_EQ(demo->rgbSplitAmount, 0.0784f * 0.96f) << "dies away";
}

TEST_F(Switches, ASwitchThatOutlivesTheSequencerOrHasNoneCallsThroughNothing) {
  for (const SwitchCase& c : kSwitches) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CEffect> outliving(CreateEffect(c.id, 1.0f));
    // The effect is still alive here, so its destructor runs with no demo to reach; the orphan
    // after it also has none at construction.
    demo.reset();
    ASSERT_EQ(GetDemo(), nullptr);
    outliving.reset();
    std::unique_ptr<CEffect> orphan(CreateEffect(c.id, 1.0f));
    orphan.reset();
    // Builds a new demo, so that the next switch also starts with one to outlive.
    SetUp();
  }
}

}  // namespace
