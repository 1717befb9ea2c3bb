// Draw combinations as lines of text: what one writes the other reads.
#include "platform/gfx/draw_combination.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

constexpr gfx::VertexElement kElements[] = {
    {0, gfx::VertexType::Float4, gfx::VertexUsage::PositionT, 0},
    {16, gfx::VertexType::Colour, gfx::VertexUsage::Colour, 0},
    {20, gfx::VertexType::Float2, gfx::VertexUsage::TexCoord, 0},
};

TEST(DrawCombination, LinesReadBackAsWritten) {
  const gfx::DrawCombination c{"Data\\2d.fx", "PosColTex2D", 1, 0x601f5, 28,
                               {std::begin(kElements), std::end(kElements)},
                               {"ppm", "t4", "-"}};
  const std::optional<gfx::DrawCombination> back = gfx::DrawCombination::Parse(c.Format());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Format(), c.Format());
  for (const char* broken : {"", "# a comment", "a\tb\t0\t601f5\t28\t0:2:1:0",  // a field short
                             "a\tb\tx\t601f5\t28\t0:2:1:0\t", "a\tb\t0\t601f5\t28\t0:9:1:0\t",  // no type 9
                             "a\tb\t0\t601f5\t28\t0:2:1\t"})
    EXPECT_FALSE(gfx::DrawCombination::Parse(broken).has_value()) << broken;
}

TEST(DrawCombination, TextureKindsNameTheTexelLayout) {
  // The rasteriser builds another variant for each texel format, so a warm-up
  // must make its stand-in in the layout the kind names.
  for (const gfx::TexelLayout layout : {gfx::TexelLayout::Rgba, gfx::TexelLayout::Grey, gfx::TexelLayout::GreyAlpha}) {
    const std::string kind = gfx::TextureKind(512, 512, true, layout);
    EXPECT_EQ(kind.substr(0, 3), "ppm");
    EXPECT_EQ(gfx::KindLayout(kind), layout) << kind;
  }
  EXPECT_EQ(gfx::TextureKind(1280, 720, false, gfx::TexelLayout::Rgba), "nn1");
  EXPECT_EQ(gfx::KindLayout("t1"), gfx::TexelLayout::Rgba);
}

}  // namespace
