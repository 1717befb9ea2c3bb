/*
 * Follows CInfoText panels from creation through fade-in and hold to fade-out and retirement. The
 * shared infoTextCount decides which picture and place a new panel gets, so the order of creation
 * matters. Update moves one number, fade, up with time and, once the panel has expired, down at
 * twice the speed; Render turns it into separate alphas for the left and right edges. The last
 * test runs a panel through the demo's own frame to check where it falls in the drawing order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <ostream>
#include <vector>

#include "core/frame_clock.h"
#include "core/timeline.h"
#include "effects/info_text.h"
#include "platform/gfx/recording_device.h"
#include "tests/support/effects/effect_scene.h"
#include "tests/support/effects/scene_data.h"
#include "tests/support/core/case_name.h"

namespace {

using scenetest::RecordedDraw;

// Floats of a TexturedVertex2D: x, y, z, w, colour, u, v.
constexpr size_t kVertexFloats = 7;

class InfoText : public scenetest::EffectScene<CInfoText, EffectClassId::InfoText> {
 protected:
  // The count outlives the panels and the tests. Without the reset a test would begin with a later
  // picture, or with none once five have been handed out.
  void SetUp() override {
    EffectScene::SetUp();
    infoTextCount = 0;  // as at the start of a run
  }

  // For the built-in 15 s unless said otherwise.
  CInfoText* Start(float duration = 15.0f) { return EffectScene::Start(duration); }
};

struct PanelPlace {
  float x, y;  // top-left pixel corner
  float width, height;
};

// Vertex 1 is the top-left corner, vertex 2 the bottom-right one; both
// carry the half-pixel offset.
PanelPlace PlaceOf(const RecordedDraw& draw) {
  const std::vector<float>& f = draw.floats;
  // Vertex 1 starts at float 7 and vertex 2 at float 14. The half pixel is taken off the position
  // but cancels out of the size: 562.5 - 50.5 = 512.
  return {f[kVertexFloats] - 0.5f, f[kVertexFloats + 1] - 0.5f, f[2 * kVertexFloats] - f[kVertexFloats],
          f[2 * kVertexFloats + 1] - f[kVertexFloats + 1]};
}

TEST_F(InfoText, PanelsTakeTheImagesAndPlacesInTheOrderTheyAreMade) {
  // On a screen 1280 wide, x = 718 leaves a right margin of 50 beside a picture of 512, and 384
  // centres it.
  const PanelPlace expected[] = {
      {50, 50, 512, 128}, {718, 542, 512, 256}, {50, 50, 512, 256}, {718, 202, 512, 512}, {384, 50, 512, 256},
  };
  for (int32_t i = 0; i < 5; ++i) {
    CInfoText* panel = Start();
    ASSERT_TRUE(panel->panelId.has_value());
    EXPECT_EQ(IdNumber(*panel->panelId), 206 + i);
    // Full opacity is set by hand so that the test need not step through the fade-in.
    panel->fade = 3.0f;
    const std::vector<RecordedDraw> draws = RenderDraws(panel);
    ASSERT_EQ(draws.size(), 1u) << "panel " << i;
    const PanelPlace place = PlaceOf(draws[0]);
    EXPECT_EQ(place.x, expected[i].x) << "panel " << i;
    EXPECT_EQ(place.y, expected[i].y) << "panel " << i;
    EXPECT_EQ(place.width, expected[i].width) << "panel " << i;
    EXPECT_EQ(place.height, expected[i].height) << "panel " << i;
  }
  EXPECT_EQ(infoTextCount, 5);
}

TEST_F(InfoText, SixthPanelShowsNothingButStillFadesAndRetires) {
  for (int32_t i = 0; i < 5; ++i) Start();
  CInfoText* sixth = Start(1.0f);
  EXPECT_FALSE(sixth->panelId.has_value());
  sixth->Update(0.5f);
  EXPECT_EQ(sixth->fade, 0.5f);
  EXPECT_TRUE(RenderDraws(sixth).empty());
  // Half a second was left, so this update expires the panel and fade becomes 3 - 2 * 1 = 1. The
  // next one takes it to 1 - 2 * 2 = -3, low enough to retire, all without a picture.
  sixth->Update(1.0f);
  EXPECT_TRUE(sixth->ending);
  sixth->Update(2.0f);
  EXPECT_TRUE(Retired(sixth));
}

struct WipeCase {
  const char* name;
  float fade;
  uint32_t leftAlpha;
  uint32_t rightAlpha;
};

void PrintTo(const WipeCase& c, std::ostream* out) { *out << "fade " << c.fade; }

class InfoTextWipe : public InfoText, public ::testing::WithParamInterface<WipeCase> {};

// The left edge follows fade from 0 to 1 and the right edge follows it from 2 to 3, with both held
// in between. At 2.5 the right edge has 0.5 * 255 = 127.5, cut to 127.
TEST_P(InfoTextWipe, LeftEdgeInFirstUnitRightInThird) {
  CInfoText* panel = Start();
  panel->fade = GetParam().fade;
  const std::vector<RecordedDraw> draws = RenderDraws(panel);
  ASSERT_EQ(draws.size(), 1u);
  // Alpha goes into the top byte over white, so 127 gives 0x7FFFFFFF.
  const uint32_t left = GetParam().leftAlpha << 24 | 0xFFFFFFu;
  const uint32_t right = GetParam().rightAlpha << 24 | 0xFFFFFFu;
  // Corners: bottom-left, top-left, bottom-right, top-right.
  for (size_t v = 0; v < 4; ++v) {
    EXPECT_EQ(draws[0].words[v * kVertexFloats + 4], v < 2 ? left : right) << "vertex " << v;
  }
}

INSTANTIATE_TEST_SUITE_P(Fade, InfoTextWipe,
                         ::testing::Values(WipeCase{"BeforeStart", -0.5f, 0, 0}, WipeCase{"Start", 0.0f, 0, 0},
                                           WipeCase{"Half", 0.5f, 127, 0},
                                           WipeCase{"One", 1.0f, 255, 0}, WipeCase{"Two", 2.0f, 255, 0},
                                           WipeCase{"TwoAndAHalf", 2.5f, 255, 127}, WipeCase{"Three", 3.0f, 255, 255},
                                           WipeCase{"Fourteen", 14.0f, 255, 255}),
                         CaseName());

TEST_F(InfoText, HoldsWithoutLimit) {
  CInfoText* panel = Start(100.0f);
  panel->Update(10.0f);
  panel->Update(10.0f);
  // The fade counts on past 3, where the panel is already opaque; the limit applies to the alphas
  // when drawing, not to the stored value.
  EXPECT_EQ(panel->fade, 20.0f);
}

TEST_F(InfoText, EarlyExpiryJumpsToFullOpacityAndStartsTheOutroInTheSameFrame) {
  CInfoText* panel = Start(1.0f);
  panel->Update(0.75f);
  EXPECT_EQ(panel->fade, 0.75f);
  panel->Update(0.5f);
  EXPECT_TRUE(panel->ending);
  // Only 0.25 s remained, yet the whole delta of 0.5 s counts for the outro: fade is first set to
  // 3, then lowered by 2 * 0.5 to 2.
  EXPECT_EQ(panel->fade, 3.0f - 2.0f * 0.5f);
  EXPECT_EQ(RenderDraws(panel)[0].words[4], 0xFFFFFFFFu) << "the left edge is opaque";
}

TEST_F(InfoText, RetiresOnlyBelowMinusOne) {
  CInfoText* panel = Start(1.0f);
  // This uses up the duration exactly, which does not expire the panel; the next update does.
  panel->Update(1.0f);
  panel->Update(0.5f);  // expires: 3 - 1
  EXPECT_EQ(panel->fade, 2.0f);
  panel->Update(1.5f);
  // 2 - 2 * 1.5 lands exactly on -1, and the comparison is strict, so the panel stays. A further
  // 1/128 s lowers it by 1/64 and it retires, half a second after the fade passed zero.
  EXPECT_EQ(panel->fade, -1.0f);
  EXPECT_FALSE(Retired(panel));
  panel->Update(0.0078125f);
  EXPECT_TRUE(Retired(panel));
}

// Through the sequencer's frame: updated with the other effects, drawn once,
// on the back buffer, after the picture went through the split.
TEST_F(InfoText, SequencerDrawsItOnceAfterTheSplit) {
  demo->timelineIndex = TimelineRowCount;  // no rows of its own
  demo->composer->alwaysOffScreen = true;         // so the split pass shows among the calls
  CInfoText* panel = Start();
  // No clock drives this test, so the delta that RunFrame hands to the effects is set directly.
  frameDelta = 0.25f;
  Device().ClearCalls();
  demo->RunFrame();
  EXPECT_EQ(panel->fade, 0.25f);
  // Targets and techniques go into one list in call order, so it shows both what was drawn and on
  // which target.
  std::vector<std::string> sequence;
  for (const gfx::RecordedCall& call : Device().Calls()) {
    if (call.call == "SetRenderTarget") sequence.push_back("target " + call.args[1]);
    if (call.call == "SetTechnique") sequence.push_back(call.args[1]);
  }
  ASSERT_GE(sequence.size(), 2u);
  EXPECT_EQ(sequence.back(), "PosColTex2D") << "the panel comes last";
  // A single panel technique in the whole frame rules out a second drawing of the panel before the
  // split.
  EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "PosColTex2D"), 1);
  const auto split = std::find(sequence.begin(), sequence.end(), "PostProcess");
  ASSERT_NE(split, sequence.end());
  // The split must find the back buffer already selected, so the panel that follows lands on the
  // finished picture.
  EXPECT_EQ(*(split - 1), "target backbuffer");
}

}  // namespace
