/*
 * Renders CBackground on a recording device and reads its five layers back out of the raw vertex
 * data. The reveal value, which Update raises with time, sets the alpha of the layers, while their
 * places follow from the sizes of their pictures. Some tests write reveal directly to reach a
 * given moment without stepping there. The order of the draws matters throughout, since layers are
 * told apart by their index.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "core/effect_class.h"
#include "effects/background.h"
#include "render/texture.h"
#include "tests/support/effects/effect_scene.h"
#include "tests/support/core/case_name.h"

namespace {

using scenetest::RecordedDraw;

class Background : public scenetest::EffectScene<CBackground, EffectClassId::Background> {};

// The alpha byte of each draw, in drawing order: curve, stripes, top,
// gradient (its bottom corners), corner arrow.
std::vector<uint32_t> Alphas(const std::vector<RecordedDraw>& draws) {
  std::vector<uint32_t> alphas;
  for (size_t i = 0; i < draws.size(); ++i) {
    // A stride of 20 bytes is five words per vertex, so the colour of vertex 2 is word 2 * 5 + 4 =
    // 14. The gradient's top corners are always transparent here and would hide its alpha; the
    // shift keeps the top byte of the colour.
    const bool gradient = draws[i].stride == 20;
    // A flat quad's bottom-left is vertex 2; any vertex of a textured one.
    alphas.push_back(draws[i].words[gradient ? 2 * 5 + 4 : 4] >> 24);
  }
  return alphas;
}

struct AlphaCase {
  const char* name;
  float reveal;
  std::vector<uint32_t> alphas;
};

void PrintTo(const AlphaCase& c, std::ostream* out) { *out << "reveal " << c.reveal; }

class BackgroundAlphas : public Background, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(BackgroundAlphas, LayersFadeInOneAfterAnother) {
  CBackground* background = Start(127.0f);
  // At 0.5 the curve has 0.5 * 255 = 127.5, cut to 127, and the stripes, a quarter behind, have
  // 0.25 * 255 = 63.75, cut to 63.
  background->reveal = GetParam().reveal;
  EXPECT_EQ(Alphas(RenderDraws(background)), GetParam().alphas);
}

// Reveals of 1.75 and 500 must give the same alphas, so a layer stays at its own ceiling: 255 for
// the first three, 128 for the gradient, 64 for the corner arrow.
INSTANTIATE_TEST_SUITE_P(Reveal, BackgroundAlphas,
                         ::testing::Values(AlphaCase{"None", 0.0f, {0, 0, 0, 0, 0}},
                                           AlphaCase{"Half", 0.5f, {127, 63, 0, 0, 0}},
                                           AlphaCase{"One", 1.0f, {255, 191, 127, 64, 16}},
                                           AlphaCase{"OneAndThreeQuarters", 1.75f, {255, 255, 255, 128, 64}},
                                           AlphaCase{"Long", 500.0f, {255, 255, 255, 128, 64}}),
                         CaseName());

TEST_F(Background, RevealGrowsThreeTenthsASecond) {
  CBackground* background = Start(127.0f);
  // 0.3 * dt * 255 truncated: a frame under 13 ms shows nothing yet.
  background->Update(0.01f);
  EXPECT_EQ(Alphas(RenderDraws(background))[0], 0u);
  // After 20 ms the product is 0.3 * 0.02 * 255 = 1.53, so the alpha becomes 1. The reveal itself
  // keeps the fractions between frames and is not capped: 10.02 s give 3.006.
  background->Update(0.01f);
  EXPECT_EQ(Alphas(RenderDraws(background))[0], 1u);
  background->Update(10.0f);
  EXPECT_FLOAT_EQ(background->reveal, 3.006f);
  EXPECT_FALSE(background->ending);
}

TEST_F(Background, CornersAreAnchoredByTheirPicturesSizes) {
  CBackground* background = Start(127.0f);
  background->reveal = 2.0f;
  const std::vector<RecordedDraw> draws = RenderDraws(background);
  ASSERT_EQ(draws.size(), 5u);

  struct Layer {
    size_t draw;
    TextureId id;
    float left, top, right, bottom;
  };
  // The test's pictures: curve 320 x 64, stripes 64 x 64, top 256 x 128,
  // corner arrow 64 x 128, on the 1280 x 720 screen.
  const Layer layers[] = {{0, TextureId::BackCurve, 0, 656, 320, 720},
                          {1, TextureId::BackStripes, 0, 656, 64, 720},
                          {2, TextureId::BackTop, 1024, 0, 1280, 128},
                          {4, TextureId::CornerArrow, 1216, 0, 1280, 128}};
  std::vector<std::string> textures;
  for (const gfx::RecordedCall& call : Device().Calls()) {
    if (call.call == "SetTexture") textures.push_back(call.args[2]);
  }
  // Five draws but four textures, because the gradient has none. That is why a layer keeps its
  // draw index apart from its place in this list.
  ASSERT_EQ(textures.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const Layer& layer = layers[i];
    SCOPED_TRACE(IdNumber(layer.id));
    EXPECT_EQ(textures[i], gfx::RecordingDevice::LabelOf(GetTexture(layer.id)->texture.get()));
    // A textured vertex takes seven floats, so vertex 1 begins at 7 and vertex 2 at 14. Both
    // corners carry the same half-pixel shift, which leaves the size unchanged.
    const RecordedDraw& draw = draws[layer.draw];
    // Vertex 1 is the top-left corner, vertex 2 the bottom-right.
    EXPECT_EQ(draw.floats[7], layer.left + 0.5f);
    EXPECT_EQ(draw.floats[8], layer.top + 0.5f);
    EXPECT_EQ(draw.floats[14], layer.right + 0.5f);
    EXPECT_EQ(draw.floats[15], layer.bottom + 0.5f);
  }

  // The gradient: the whole screen, transparent white at the top, grey
  // with the layer's alpha at the bottom.
  const RecordedDraw& gradient = draws[3];
  const float corners[4][2] = {{0, 0}, {1280, 0}, {0, 720}, {1280, 720}};
  const uint32_t colours[4] = {0x00FFFFFFu, 0x00FFFFFFu, 0x80808080u, 0x80808080u};
  for (size_t v = 0; v < 4; ++v) {
    EXPECT_EQ(gradient.floats[v * 5], corners[v][0]) << v;
    EXPECT_EQ(gradient.floats[v * 5 + 1], corners[v][1]) << v;
    EXPECT_EQ(gradient.words[v * 5 + 4], colours[v]) << v;
  }
}

TEST_F(Background, ExpiryRetiresAtOnce) {
  CBackground* background = Start(127.0f);
  background->Update(127.0f);
  // Using up the duration exactly is not yet expiry; the next millisecond is, and there is no
  // fade-out before the effect retires.
  EXPECT_FALSE(Retired(background));
  background->Update(0.001f);
  EXPECT_TRUE(Retired(background));
}

}  // namespace
