/*
 * Steps a CMainLogo through Update calls with chosen times and checks its alpha, its retirement
 * and the vertices it draws. Alpha rises by 256 a second up to 255, falls by 512 a second once the
 * duration is over, and the logo retires when it reaches 0. The draw is read as seven words a
 * vertex, so index 4 is the first vertex's colour, while 7 and 14 start the next two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/effect_class.h"
#include "effects/main_logo.h"
#include "tests/support/effects/effect_scene.h"

namespace {

using scenetest::RecordedDraw;

class MainLogo : public scenetest::EffectScene<CMainLogo, EffectClassId::MainLogo> {};

TEST_F(MainLogo, FadesInOverTheWholeScreen) {
  CMainLogo* logo = Start(5.0f);
  logo->Update(1.0f / 60.0f);
  const RecordedDraw draw = RenderDraw(logo);
  EXPECT_EQ(draw.words[4], 0x04FFFFFFu);  // 256 / 60 = 4.27
  // Top-left and bottom-right, whatever the picture's size (128 x 72 here).
  EXPECT_EQ(draw.floats[7], 0.5f);
  EXPECT_EQ(draw.floats[8], 0.5f);
  EXPECT_EQ(draw.floats[14], 1280.5f);
  EXPECT_EQ(draw.floats[15], 720.5f);
  logo->Update(255.0f / 256.0f);
  EXPECT_EQ(logo->alpha, 255.0f);
  logo->Update(2.0f);
  EXPECT_EQ(logo->alpha, 255.0f);
  EXPECT_EQ(RenderDraw(logo).words[4], 0xFFFFFFFFu);
}

TEST_F(MainLogo, FadesOutTwiceAsFastAndRetiresExactlyAtZero) {
  CMainLogo* logo = Start(1.0f);
  logo->Update(1.0f);
  ASSERT_EQ(logo->alpha, 255.0f);
  // The first second used up the duration exactly without ending it; here 0.25 * 512 = 128 comes
  // off 255.
  logo->Update(0.25f);  // expires: the fade-out starts in this frame
  EXPECT_EQ(logo->alpha, 127.0f);
  EXPECT_FALSE(Retired(logo));
  logo->Update(126.5f / 512.0f);
  EXPECT_EQ(logo->alpha, 0.5f);
  EXPECT_FALSE(Retired(logo)) << "only exactly 0 retires";
  logo->Update(0.25f);
  EXPECT_EQ(logo->alpha, 0.0f);
  EXPECT_TRUE(Retired(logo));
  EXPECT_EQ(RenderDraw(logo).words[4], 0x00FFFFFFu) << "drawn, transparent, in its last frame";
}

TEST_F(MainLogo, EarlyExpiryFadesOutFromWhereItGot) {
  CMainLogo* logo = Start(0.25f);
  logo->Update(0.25f);
  EXPECT_EQ(logo->alpha, 64.0f);
  logo->Update(0.0625f);
  EXPECT_EQ(logo->alpha, 32.0f);
  EXPECT_FALSE(Retired(logo));
}

}  // namespace
