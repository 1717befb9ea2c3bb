// A picture is stored narrow only when every texel is grey, with alpha only
// when some texel is not opaque, and its packed texels keep what it held.
#include "platform/gfx/texel_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

gfx::ImageData Picture(uint32_t width, uint32_t height, std::vector<uint8_t> rgba) {
  return {width, height, std::move(rgba)};
}

TEST(TexelLayout, NarrowOnlyWhenEveryTexelIsGrey) {
  const struct {
    const char* what;
    std::vector<uint8_t> rgba;
    gfx::TexelLayout layout;
  } cases[] = {
      {"grey, opaque", {0, 0, 0, 255, 7, 7, 7, 255, 255, 255, 255, 255}, gfx::TexelLayout::Grey},
      {"grey, one texel see-through", {9, 9, 9, 255, 7, 7, 7, 254, 1, 1, 1, 255}, gfx::TexelLayout::GreyAlpha},
      {"green differs in the last texel", {9, 9, 9, 255, 7, 7, 7, 255, 1, 2, 1, 255}, gfx::TexelLayout::Rgba},
      {"blue differs in the first texel", {9, 9, 8, 0, 7, 7, 7, 255, 1, 1, 1, 255}, gfx::TexelLayout::Rgba},
  };
  for (const auto& c : cases) EXPECT_EQ(gfx::LayoutOf(Picture(3, 1, c.rgba)), c.layout) << c.what;
}

TEST(TexelLayout, PackedTexelsKeepGreyAndAlpha) {
  const gfx::ImageData picture = Picture(2, 2, {1, 1, 1, 200, 2, 2, 2, 255, 3, 3, 3, 0, 4, 4, 4, 9});
  // The buffer holds a larger level's texels before, as across a mip chain.
  std::vector<uint8_t> texels(64, 0xEE);
  gfx::PackTexels(picture, gfx::TexelLayout::GreyAlpha, texels);
  EXPECT_EQ(texels, (std::vector<uint8_t>{1, 200, 2, 255, 3, 0, 4, 9}));
  gfx::PackTexels(picture, gfx::TexelLayout::Grey, texels);
  EXPECT_EQ(texels, (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
