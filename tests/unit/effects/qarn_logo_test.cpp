/*
 * Checks the intro cards: which picture a card shows, how its fade value becomes vertex alpha, and
 * when it retires. The static instanceCount picks the picture at construction, so tests that
 * depend on the picture reset it before Start. Update raises fade by half the elapsed time; at
 * expiry fade is set to 2 and then falls by the full elapsed time until it is below -1. Render
 * turns the same value into a wipe: the left edge uses fade, the right edge fade minus 1, both
 * clamped to 0 to 1.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "assets/assets.h"
#include "core/effect_class.h"
#include "effects/qarn_logo.h"
#include "render/texture.h"
#include "tests/support/effects/effect_scene.h"
#include "tests/support/core/case_name.h"

namespace {

using scenetest::RecordedDraw;

class QarnLogo : public scenetest::EffectScene<CQarnLogo, EffectClassId::QarnLogo> {};

TEST_F(QarnLogo, CardsFollowTheirConstructionCount) {
  CQarnLogo::instanceCount = 0;
  const TextureId images[] = {TextureId::IntroScreen1, TextureId::IntroScreen2, TextureId::IntroScreen3};
  for (TextureId image : images) {
    CQarnLogo* card = Start(6.0f);
    EXPECT_EQ(card->imageId, image);
    Device().ClearCalls();
    card->Render();
    bool drewItsImage = false;
    for (const gfx::RecordedCall& call : Device().Calls()) {
      if (call.call == "SetTexture") {
        // Each SetTexture overwrites the result, so the last texture bound during the draw has to
        // be the card's own.
        drewItsImage = call.args[2] == gfx::RecordingDevice::LabelOf(GetTexture(image)->texture.get());
      }
    }
    EXPECT_TRUE(drewItsImage) << IdNumber(image);
  }
  EXPECT_EQ(CQarnLogo::instanceCount, 3);
}

struct WipeCase {
  const char* name;
  float fade;
  uint32_t left, right;  // alpha bytes of the left and right edges
};

void PrintTo(const WipeCase& c, std::ostream* out) { *out << "fade " << c.fade; }

class QarnLogoWipe : public QarnLogo, public ::testing::WithParamInterface<WipeCase> {};

TEST_P(QarnLogoWipe, AlphaRampsFromTheLeftEdgeToTheRight) {
  CQarnLogo::instanceCount = 0;  // the first card, whose picture exists
  CQarnLogo* card = Start(6.0f);
  card->fade = GetParam().fade;
  const RecordedDraw draw = RenderDraw(card);
  ASSERT_EQ(draw.words.size(), 4u * 7u);
  // The whole screen, whatever the picture's size (the test's is 64 x 36).
  EXPECT_EQ(draw.floats[1 * 7], 0.5f);
  EXPECT_EQ(draw.floats[1 * 7 + 1], 0.5f);
  EXPECT_EQ(draw.floats[2 * 7], 1280.5f);
  EXPECT_EQ(draw.floats[2 * 7 + 1], 720.5f);
  for (size_t v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    const bool leftEdge = draw.floats[v * 7 + 5] == 0.0f;  // u
    EXPECT_EQ(draw.words[v * 7 + 4], (leftEdge ? GetParam().left : GetParam().right) << 24 | 0xFFFFFFu);
  }
}

// The alpha byte is truncated: 1/120 * 255 = 2.125 gives 2, and 0.5 * 255 = 127.5 gives 127. At
// 1.5 the left edge is full and the right one is at 127.
INSTANTIATE_TEST_SUITE_P(Fade, QarnLogoWipe,
                         ::testing::Values(WipeCase{"BeforeStart", -0.5f, 0, 0}, WipeCase{"Start", 0.0f, 0, 0},
                                           WipeCase{"OneFrame", 1.0f / 120.0f, 2, 0},
                                           WipeCase{"Half", 0.5f, 127, 0}, WipeCase{"One", 1.0f, 255, 0},
                                           WipeCase{"OneAndAHalf", 1.5f, 255, 127}, WipeCase{"Two", 2.0f, 255, 255},
                                           WipeCase{"Seven", 7.0f, 255, 255}),
                         CaseName());

TEST_F(QarnLogo, FadesInAtHalfSpeedAndHoldsPastTwo) {
  CQarnLogo* card = Start(6.0f);
  card->Update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(card->fade, 1.0f / 120.0f);
  card->Update(5.0f);
  EXPECT_FLOAT_EQ(card->fade, 2.5f + 1.0f / 120.0f);
  EXPECT_FALSE(card->ending);
}

TEST_F(QarnLogo, EarlyExpiryJumpsToFullThenFadesOutAndRetiresBelowMinusOne) {
  CQarnLogo* card = Start(1.0f);
  card->Update(0.5f);
  EXPECT_EQ(card->fade, 0.25f);
  // The expiry frame already fades out, from 2.
  card->Update(0.75f);
  EXPECT_TRUE(card->ending);
  // 2 - 0.75: the whole frame counts toward the fade-out, including the 0.5 s before the duration
  // ran out.
  EXPECT_EQ(card->fade, 1.25f);
  card->Update(1.25f);
  EXPECT_EQ(card->fade, 0.0f);
  card->Update(1.0f);
  EXPECT_EQ(card->fade, -1.0f);
  EXPECT_FALSE(Retired(card)) << "exactly -1 stays";
  EXPECT_EQ(RenderDraw(card).words[4], 0x00FFFFFFu) << "still drawn, fully transparent";
  card->Update(0.25f);
  EXPECT_TRUE(Retired(card));
}

}  // namespace
