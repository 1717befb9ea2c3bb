/*
 * Drives the logo sprite with chosen frame times and checks its life in two parts: an intro that
 * wobbles like a damped spring around scale 1, and an outro that spins, grows and fades. Scale,
 * rotation and the ending flag are read or set directly on the effect, while size and colour are
 * read back from the recorded draw. Update must run before a draw shows any change, and setting
 * the ending flag by hand skips the intro.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "core/effect_class.h"
#include "effects/uk_logo.h"
#include "tests/support/effects/effect_scene.h"
#include "tests/support/core/case_name.h"

namespace {

using scenetest::RecordedDraw;

class UKLogo : public scenetest::EffectScene<CUKLogo, EffectClassId::UKLogo> {};

// The sprite's extent in pixels: the distance between two adjacent corners
// (vertices 0 and 1 before turning), and its centre.
float EdgeLength(const RecordedDraw& sprite) {
  // A vertex takes seven words, so 7 and 8 are x and y of vertex 1.
  return std::hypot(sprite.floats[7] - sprite.floats[0], sprite.floats[8] - sprite.floats[1]);
}

TEST_F(UKLogo, FirstFrameIsNearlyNothingAtTheCentre) {
  CUKLogo* logo = Start(5.0f);
  const float dt = 1.0f / 60.0f;
  logo->Update(dt);
  // With dt = 1/60 this is 1 - 0.9911 * 0.9833, about 0.0254, which makes a sprite 6 pixels wide
  // after truncation.
  EXPECT_FLOAT_EQ(logo->scale, 1.0f - std::cos(8.0f * dt) * (1.0f - dt));
  EXPECT_EQ(logo->rotation, -1.5707964f);
  const RecordedDraw sprite = RenderDraw(logo);
  // The test's picture is 512 wide: 256 units at scale 1.
  EXPECT_EQ(EdgeLength(sprite), std::trunc(512.0f * logo->scale * 0.5f));
  float x = 0, y = 0;
  for (size_t v = 0; v < 4; ++v) {
    x += sprite.floats[v * 7] / 4;
    y += sprite.floats[v * 7 + 1] / 4;
    EXPECT_EQ(sprite.words[v * 7 + 4], 0xFFFFFFFFu);
  }
  EXPECT_NEAR(x, 640.5f, 0.5f);
  EXPECT_NEAR(y, 360.5f, 0.5f);
}

TEST_F(UKLogo, SpringsPastItsSizeAndSettlesOnIt) {
  CUKLogo* logo = Start(5.0f);
  float largest = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    logo->Update(1.0f / 60.0f);
    largest = std::max(largest, logo->scale);
  }
  // cos(8t) reaches -1 near 0.39 s. A wobble losing the share dt each frame is then at about 0.68,
  // which puts the peak near 1.7.
  EXPECT_NEAR(largest, 1.7f, 0.05f);
  EXPECT_NEAR(logo->scale, 1.0f, 0.02f);
  EXPECT_EQ(logo->rotation, -1.5707964f) << "no spin before expiry";
}

TEST_F(UKLogo, SecondLongFrameZeroesTheWobble) {
  CUKLogo* logo = Start(5.0f);
  logo->Update(1.0f / 60.0f);
  // A factor of 1 - 1.5 would turn the amplitude negative, so it has to stop at zero.
  logo->Update(1.5f);
  EXPECT_EQ(logo->wobbleAmplitude, 0.0f) << "not overshooting below zero";
  EXPECT_EQ(logo->scale, 1.0f);
  logo->Update(3.0f);
  EXPECT_EQ(logo->scale, 1.0f);
  EXPECT_EQ(EdgeLength(RenderDraw(logo)), 256.0f);
}

TEST_F(UKLogo, OutroSpinsAndGrowsFromTheExpiryFrameOn) {
  CUKLogo* logo = Start(1.0f);
  logo->Update(1.0f);
  ASSERT_EQ(logo->scale, 1.0f);
  logo->Update(0.125f);
  EXPECT_TRUE(logo->ending);
  EXPECT_FLOAT_EQ(logo->rotation, -1.5707964f + 0.5f);
  // Growth is three times the scale per second: 1 + 3 * 1 * 0.125 = 1.375. Below, 400 + 3 * 400 *
  // 0.5 gives exactly 1000, which is not yet enough to retire.
  EXPECT_FLOAT_EQ(logo->scale, 1.375f);
}

TEST_F(UKLogo, RetiresOnlyOnceLargerThanAThousand) {
  CUKLogo* logo = Start(0.0f);
  logo->ending = true;  // as after its expiry
  logo->scale = 400.0f;
  logo->Update(0.5f);
  EXPECT_EQ(logo->scale, 1000.0f);
  EXPECT_FALSE(Retired(logo));
  logo->Update(0.5f);
  EXPECT_TRUE(Retired(logo));
}

TEST_F(UKLogo, ExpiringBeforeItsFirstFrameStillEnds) {
  // A stall longer than its whole time: it never had a size to grow from.
  CUKLogo* logo = Start(5.0f);
  // Growth multiplies the scale, so one of zero would stay zero and miss the retirement size.
  logo->Update(6.0f);
  EXPECT_TRUE(logo->ending);
  EXPECT_TRUE(Retired(logo));
}

struct OutroAlphaCase {
  const char* name;
  float scale;
  uint32_t alpha;
};

void PrintTo(const OutroAlphaCase& c, std::ostream* out) { *out << "scale " << c.scale; }

class UKLogoOutroAlpha : public UKLogo, public ::testing::WithParamInterface<OutroAlphaCase> {};

TEST_P(UKLogoOutroAlpha, FadesWithTheSquareRootOfItsScale) {
  CUKLogo* logo = Start(0.0f);
  logo->ending = true;
  logo->scale = GetParam().scale;
  // Alpha is 255 * (1 - sqrt(scale) / 10), cut to a whole number: scale 25 gives 127.5, so 127.
  // Above 100 the factor is negative and alpha stays 0.
  EXPECT_EQ(RenderDraw(logo).words[4], GetParam().alpha << 24 | 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Scale, UKLogoOutroAlpha,
                         ::testing::Values(OutroAlphaCase{"One", 1.0f, 229}, OutroAlphaCase{"Four", 4.0f, 204},
                                           OutroAlphaCase{"TwentyFive", 25.0f, 127},
                                           OutroAlphaCase{"Hundred", 100.0f, 0},
                                           OutroAlphaCase{"FourHundred", 400.0f, 0}),
                         CaseName());

}  // namespace
