// The device's picture conventions, each checked on pixels, on both the
// clip-control path and the emulated one.
#include <gtest/gtest.h>

#include "render/math.h"
#include "render/view.h"
#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

using gfx::Compare;
using gfx::Cull;
using gfx::PrimitiveType;
using gfx::RenderState;

// Some expectations below hold for this size only. NDC 0.25 to 0.75 is pixels 40 to 55 because the
// target is 64 wide, and the fragment coordinate test stores W - 1 and H - 1 in one byte apiece,
// so neither side may exceed 256.
constexpr uint32_t W = kBackBufferWidth;
constexpr uint32_t H = kBackBufferHeight;

// v x g_mFirst x g_mSecond, written the GLSL way round.
const char* const kTransformEffect = R"(
uniform mat4 g_mFirst = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
uniform mat4 g_mSecond = {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1};
vertex Transform(in vec4 position : POSITION, in vec4 colour : COLOR0,
                 out vec4 oPosition : POSITION, out vec4 oColour : COLOR0) {
  oPosition = g_mSecond * g_mFirst * position;
  oColour = colour;
}
pixel Flat(in vec4 colour : COLOR0, out vec4 result : COLOR0) { result = colour; }
technique Transform { pass p0 { vertex = Transform; pixel = Flat; } }
)";

// Pixel positions through an orthographic matrix, textured.
const char* const kOrthoTexturedEffect = R"(
uniform mat4 g_mOrtho;
uniform texture g_txImage;
sampler image { texture = g_txImage; MinFilter = linear; MagFilter = linear; MipFilter = linear;
                AddressU = clamp; AddressV = clamp; }
vertex Ortho(in vec4 position : POSITION, in vec2 uv : TEXCOORD0,
             out vec4 oPosition : POSITION, out vec2 oUv : TEXCOORD0) {
  oPosition = g_mOrtho * position;
  oUv = uv;
}
pixel Sample(in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) { result = texture(image, uv); }
technique Ortho { pass p0 { vertex = Ortho; pixel = Sample; } }
)";

// No test here asks which clip path it runs on: the expected pixels are the same for both, so a
// difference between the paths shows up as a failure of one parameter only.
class ConventionsTest : public GpuPathTest {
 protected:
  // Callers set g_mFirst and g_mSecond beforehand; a matrix left alone keeps the identity given in
  // the effect source. The ASSERTs leave only this helper, so after a failure here the calling
  // test still goes on to its pixel checks.
  void DrawTransformed(gfx::Effect& effect, const std::vector<VertexPosCol>& vertices) {
    Device().SetVertexDeclaration(Device().CreateVertexDeclaration(kPosColElements));
    ASSERT_TRUE(effect.SetTechnique("Transform"));
    uint32_t passes = 0;
    ASSERT_TRUE(effect.Begin(&passes));
    effect.BeginPass(0);
    // The count is in triangles, not vertices: six vertices make two. Vertices beyond a multiple
    // of three are dropped by the division.
    Device().DrawPrimitiveUP(PrimitiveType::TriangleList, static_cast<uint32_t>(vertices.size() / 3), vertices.data(),
                             sizeof(VertexPosCol));
    effect.EndPass();
    effect.End();
  }

  // Which pixels of the back buffer hold this colour, as a set of rows of
  // 'x' and '.', for messages that show the shape.
  static std::string Mask(const std::vector<uint8_t>& rgba, uint32_t colour) {
    std::string mask;
    for (uint32_t y = 0; y < H; ++y) {
      // The match is exact in all four channels, so a pixel that is one step off in colour or
      // alpha counts as '.'.
      for (uint32_t x = 0; x < W; ++x) mask += Pixel(rgba, x, y) == colour ? 'x' : '.';
      mask += '\n';
    }
    return mask;
  }

  // The mask a filled rectangle should give, in the layout of Mask() so that the two strings
  // compare directly. The right and bottom bounds are exclusive: 3, 5, 10, 9 marks seven pixels in
  // rows 5 to 8.
  static std::string RectMask(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    std::string mask;
    for (uint32_t y = 0; y < H; ++y) {
      for (uint32_t x = 0; x < W; ++x) mask += x >= x0 && x < x1 && y >= y0 && y < y1 ? 'x' : '.';
      mask += '\n';
    }
    return mask;
  }
};

// The picture is as large as the target, so a shift of half a pixel would make filtering mix
// neighbours and change bytes. The second leg adds a render target, where rows stored in another
// order than in an uploaded texture would come out upside down.
TEST_P(ConventionsTest, PostQuadAtMinusHalfCopiesByteForByte) {
  const gfx::ImageData image = PatternImage(W, H, 7);
  std::shared_ptr<gfx::Texture> texture = Device().CreateTexture(image);
  ASSERT_NE(texture, nullptr);

  CopyToCurrentTarget(texture, W, H);
  EXPECT_EQ(Read(), image.rgba) << "texture to back buffer";

  std::shared_ptr<gfx::Texture> target = Device().CreateRenderTarget(W, H, gfx::PixelFormat::A8R8G8B8);
  ASSERT_NE(target, nullptr);
  Device().SetRenderTarget(0, target->GetSurfaceLevel(0));
  Device().Clear(gfx::kClearTarget, 0x00000000, 0.0f);
  CopyToCurrentTarget(texture, W, H);
  // The target has to be unbound before it is sampled: reading a texture while drawing into it is
  // undefined.
  Device().SetRenderTarget(0, BackBuffer());
  // The back buffer still holds the right picture from the first leg. Without this clear the
  // second comparison could pass on those leftovers.
  Device().Clear(gfx::kClearTarget, 0x00000000, 0.0f);
  CopyToCurrentTarget(target, W, H);
  EXPECT_EQ(Read(), image.rgba) << "texture to target to back buffer";
}

TEST_P(ConventionsTest, OrthoQuadHalfPixelInMapsTexelsToPixels) {
  // The textured 2D quads sit at whole pixels + 0.5: each texel then lands
  // whole on one pixel, one pixel right of and below the corner.
  const gfx::ImageData image = PatternImage(16, 8, 3);
  std::shared_ptr<gfx::Texture> texture = Device().CreateTexture(image);
  std::shared_ptr<gfx::Effect> effect = Compile(kOrthoTexturedEffect);
  ASSERT_NE(effect, nullptr);
  // Pixel centres lie on whole numbers, so pixel 11 is half a pixel inside the left edge at 10.5.
  // Its u is 0.5 / 16, the centre of texel 0, where linear filtering returns the texel unmixed.
  const float x0 = 10.5f, y0 = 5.5f, x1 = x0 + 16, y1 = y0 + 8;
  // Strip order is bottom-left, top-left, bottom-right, top-right. v is 0 at the smaller y, which
  // puts the first image row at the top. The shader ignores the vertex colour.
  const VertexPosTColTex quad[4] = {{x0, y1, 0, 1, 0xFFFFFFFF, 0, 1},
                          {x0, y0, 0, 1, 0xFFFFFFFF, 0, 0},
                          {x1, y1, 0, 1, 0xFFFFFFFF, 1, 1},
                          {x1, y0, 0, 1, 0xFFFFFFFF, 1, 0}};
  Device().SetVertexDeclaration(Device().CreateVertexDeclaration(kPosTColTexElements));
  effect->SetTechnique("Ortho");
  effect->SetMatrix("g_mOrtho", MakeOrthoMatrix(static_cast<float>(W), static_cast<float>(H)));
  effect->SetTexture("g_txImage", texture);
  uint32_t passes = 0;
  ASSERT_TRUE(effect->Begin(&passes));
  effect->BeginPass(0);
  Device().DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(VertexPosTColTex));
  effect->EndPass();
  effect->End();

  const std::vector<uint8_t> rgba = Read();
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 16; ++x) {
      const uint8_t* texel = &image.rgba[(size_t{y} * 16 + x) * 4];
      // The image holds bytes as R, G, B, A; they are packed into 0xAARRGGBB, the form Pixel()
      // returns.
      const uint32_t expected = uint32_t{texel[3]} << 24 | uint32_t{texel[0]} << 16 | uint32_t{texel[1]} << 8 | texel[2];
      ASSERT_EQ(Pixel(rgba, 11 + x, 6 + y), expected) << "texel " << x << ", " << y;
    }
  // The centres of column 10 and row 5 lie half a pixel outside the edges at 10.5 and 5.5. Zero is
  // the expected value because the test draws on a back buffer that starts out cleared to 0.
  EXPECT_EQ(Pixel(rgba, 10, 6), 0u) << "left of the quad";
  EXPECT_EQ(Pixel(rgba, 11, 5), 0u) << "above the quad";
}

TEST_P(ConventionsTest, RectanglesCoverPixelsByTheirCentres) {
  struct Case {
    float x0, y0, x1, y1;
    uint32_t px0, py0, px1, py1;  // expected covered pixels [px0, px1) x [py0, py1)
  };
  // Edges on whole numbers run through pixel centres: top and left edges
  // take them, bottom and right edges leave them.
  const Case cases[] = {
      {0, 0, 64, 2, 0, 0, 64, 2},
      {3, 5, 10, 9, 3, 5, 10, 9},
      {2.6f, 1.4f, 5.4f, 3.6f, 3, 2, 6, 4},
      {-0.5f, -0.5f, 3.5f, 1.5f, 0, 0, 4, 2},
  };
  // For the fractional case, x from 2.6 to 5.4 holds the centres 3, 4 and 5, and y from 1.4 to 3.6
  // holds 2 and 3, hence [3, 6) x [2, 4). Whole masks are compared, so a stray pixel outside fails
  // as well as a missing one inside.
  for (const Case& c : cases) {
    Device().Clear(gfx::kClearTarget, 0x00000000, 0.0f);
    DrawRect(c.x0, c.y0, c.x1, c.y1, 0xFFFF0000);
    EXPECT_EQ(Mask(Read(), 0xFFFF0000), RectMask(c.px0, c.py0, c.px1, c.py1))
        << "pre-transformed rectangle (" << c.x0 << ", " << c.y0 << ") - (" << c.x1 << ", " << c.y1 << ")";

    // The same rectangle through a vertex stage and the orthographic matrix.
    std::shared_ptr<gfx::Effect> effect = Compile(kTransformEffect);
    ASSERT_NE(effect, nullptr);
    effect->SetMatrix("g_mFirst", MakeOrthoMatrix(static_cast<float>(W), static_cast<float>(H)));
    Device().Clear(gfx::kClearTarget, 0x00000000, 0.0f);
    const uint32_t red = 0xFFFF0000;
    // Both triangles wind clockwise on the target and share the diagonal from top-right to
    // bottom-left.
    DrawTransformed(*effect, {{c.x0, c.y0, 0, red}, {c.x1, c.y0, 0, red}, {c.x0, c.y1, 0, red},
                              {c.x1, c.y0, 0, red}, {c.x1, c.y1, 0, red}, {c.x0, c.y1, 0, red}});
    EXPECT_EQ(Mask(Read(), red), RectMask(c.px0, c.py0, c.px1, c.py1))
        << "transformed rectangle (" << c.x0 << ", " << c.y0 << ") - (" << c.x1 << ", " << c.y1 << ")";
  }
}

TEST_P(ConventionsTest, FragmentCoordinatesCountFromTopLeft) {
  // gl_FragCoord is half a pixel past the whole number at a pixel's centre. Taking that off and
  // dividing by 255 stores the pixel's index as a byte: pixel (3, 5) reads back as red 3, green 5.
  // Counted from the bottom, green would be H - 1 - 5 instead.
  std::shared_ptr<gfx::Effect> effect = Compile(R"(
pixel Where(in vec4 colour : COLOR0, out vec4 result : COLOR0) {
  result = vec4((gl_FragCoord.xy - 0.5) / 255.0, 0.0, 1.0);
}
technique Flat { pass p0 { pixel = Where; } }
)");
  ASSERT_NE(effect, nullptr);
  DrawScreen(*effect, "Flat", PrimitiveType::TriangleStrip,
             {{0, 0, 0, 1, 0}, {W, 0, 0, 1, 0}, {0, H, 0, 1, 0}, {W, H, 0, 1, 0}});
  const std::vector<uint8_t> rgba = Read();
  EXPECT_EQ(Pixel(rgba, 3, 5), 0xFF030500u);
  EXPECT_EQ(Pixel(rgba, W - 1, H - 1), 0xFF000000u | (W - 1) << 16 | (H - 1) << 8);
}

TEST_P(ConventionsTest, ClipDepthRunsFromZeroAtTheNearPlane) {
  // The projection maps view depth -near to -1, so with a 0..1 clip depth
  // everything nearer than 2 near far / (near + far), about 0.2, is cut.
  std::shared_ptr<gfx::Effect> effect = Compile(kTransformEffect);
  ASSERT_NE(effect, nullptr);
  effect->SetMatrix("g_mFirst", Matrix4::MakePerspective(60.0f, static_cast<float>(W) / H, 0.1f, 2000.0f));
  auto triangleAt = [](float depth, uint32_t colour) {
    // The size grows with the distance, so the triangle takes up the same share of the view at any
    // depth and only clipping can remove it from the centre.
    const float s = -depth;  // wide enough to cover the centre pixels
    return std::vector<VertexPosCol>{{-s, -s, depth, colour}, {s, -s, depth, colour}, {0, s, depth, colour}};
  };
  struct Case {
    float viewDepth;
    bool drawn;
  };
  // The first two cases lie beyond the near distance of 0.1 and would be drawn with a -1..1 clip
  // depth. The last two straddle the far plane at 2000.
  const Case cases[] = {{-0.15f, false}, {-0.19f, false}, {-0.21f, true}, {-0.25f, true}, {-1999.0f, true},
                        {-2001.0f, false}};
  for (const Case& c : cases) {
    Device().Clear(gfx::kClearTarget, 0x00000000, 0.0f);
    DrawTransformed(*effect, triangleAt(c.viewDepth, 0xFF00FF00));
    EXPECT_EQ(Pixel(Read(), W / 2, H / 2) == 0xFF00FF00, c.drawn) << "view depth " << c.viewDepth;
  }
}

TEST_P(ConventionsTest, PreTransformedDepthMeetsTheClearedOne) {
  Device().SetRenderState(RenderState::ZEnable, true);
  struct Case {
    float z;
    bool drawn;
  };
  // Depth equal to the cleared value still passes, which tells less-or-equal from less. A z
  // wrongly remapped from -1..1 would turn 0.2 into 0.6 and fail the first case.
  for (const Case c : {Case{0.2f, true}, Case{0.5f, true}, Case{0.6f, false}, Case{0.9f, false}}) {
    // Depth is cleared again for each case, since a case that was drawn may leave its own, nearer
    // depth behind and hide the next one.
    Device().Clear(gfx::kClearTarget | gfx::kClearDepth, 0x00000000, 0.5f);
    DrawScreen(*flat, "Flat", PrimitiveType::TriangleStrip,
               {{0, 0, c.z, 1, 0xFF0000FF}, {W, 0, c.z, 1, 0xFF0000FF}, {0, H, c.z, 1, 0xFF0000FF},
                {W, H, c.z, 1, 0xFF0000FF}});
    EXPECT_EQ(Pixel(Read(), 5, 5) == 0xFF0000FF, c.drawn) << "z " << c.z << " against depth 0.5";
  }
}

TEST_P(ConventionsTest, MatricesAreRowMajorInRowVectorOrder) {
  // v x First x Second with First a translation (row 3) and Second a
  // scaling: x' = (x + 0.25) * 2 puts the strip right of the centre; the
  // other order, or a transposed upload, leaves the centre covered.
  std::shared_ptr<gfx::Effect> effect = Compile(kTransformEffect);
  ASSERT_NE(effect, nullptr);
  effect->SetMatrix("g_mFirst", Matrix4::MakeTranslation(Vector3(0.25f, 0, 0)));
  effect->SetMatrix("g_mSecond", Matrix4::MakeScaling(2, 1, 1));
  const uint32_t c = 0xFFFFFF00;
  // The strip's edges go from -0.125 to (-0.125 + 0.25) * 2 = 0.25 and from 0.125 to 0.75. Scaled
  // first, they would land on 0 and 0.5, pixels 32 to 47.
  const float s = 0.125f;
  DrawTransformed(*effect, {{-s, -1, 0.5f, c}, {s, -1, 0.5f, c}, {-s, 1, 0.5f, c},
                            {s, -1, 0.5f, c}, {s, 1, 0.5f, c}, {-s, 1, 0.5f, c}});
  // NDC x from 0.25 to 0.75: pixels 40 .. 55.
  EXPECT_EQ(Mask(Read(), c), RectMask(40, 0, 56, H));
}

TEST_P(ConventionsTest, VertexColoursAreAarrggbb) {
  // Four different bytes, so any swap of channels shows. The alpha is stored as given only while
  // blending is off.
  DrawRect(0, 0, W, H, 0x80FF4020);
  const std::vector<uint8_t> rgba = Read();
  EXPECT_EQ((std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4)), (std::vector<uint8_t>{0xFF, 0x40, 0x20, 0x80}));
}

TEST_P(ConventionsTest, AlphaTestComparesStoredAlphaToTheRef) {
  struct Case {
    bool enabled;
    Compare func;
    uint32_t ref;
    uint32_t alpha;
    bool written;
  };
  // The ordered comparisons are tried just below and exactly at the reference. Never and Always
  // get values for which an ordinary greater-or-equal would answer the opposite, and the last row
  // shows that a disabled test ignores its function.
  const Case cases[] = {
      {true, Compare::GreaterEqual, 1, 0x00, false}, {true, Compare::GreaterEqual, 1, 0x01, true},
      {true, Compare::GreaterEqual, 128, 0x7F, false}, {true, Compare::GreaterEqual, 128, 0x80, true},
      {true, Compare::Less, 128, 0x7F, true},          {true, Compare::Less, 128, 0x80, false},
      {true, Compare::Equal, 0x40, 0x40, true},        {true, Compare::NotEqual, 0x40, 0x40, false},
      {true, Compare::Never, 0, 0xFF, false},          {true, Compare::Always, 255, 0x00, true},
      {false, Compare::Never, 0, 0x00, true},
  };
  for (const Case& c : cases) {
    // This background differs from every colour drawn below, so a rejected pixel can't be mistaken
    // for a written one, even with alpha 0.
    Device().Clear(gfx::kClearTarget, 0xFF123456, 0.0f);
    Device().SetRenderState(RenderState::AlphaTestEnable, c.enabled);
    Device().SetRenderState(RenderState::AlphaFunc, c.func);
    Device().SetRenderState(RenderState::AlphaRef, c.ref);
    const uint32_t colour = c.alpha << 24 | 0x00FF00FF;
    DrawRect(0, 0, W, H, colour);
    EXPECT_EQ(Pixel(Read(), 3, 3), c.written ? colour : 0xFF123456)
        << "func " << static_cast<int>(c.func) << " ref " << c.ref << " alpha " << c.alpha;
  }
}

TEST_P(ConventionsTest, CullingJudgesWindingAsSeenOnTheTarget) {
  // Clockwise on the target (y down): top-left, top-right, bottom-left.
  const std::vector<VertexPosTCol> clockwise = {{0, 0, 0, 1, 0xFFFFFFFF}, {W, 0, 0, 1, 0xFFFFFFFF}, {0, H, 0, 1, 0xFFFFFFFF}};
  // The same triangle with its last two corners swapped: equal coverage, opposite winding.
  const std::vector<VertexPosTCol> counterClockwise = {clockwise[0], clockwise[2], clockwise[1]};
  struct Case {
    Cull cull;
    bool clockwiseDrawn;
    bool counterClockwiseDrawn;
  };
  // The mode names the winding that is removed, so CW keeps the counter-clockwise triangle. A path
  // that flips y while drawing must make up for the reversed winding to pass.
  for (const Case c : {Case{Cull::None, true, true}, Case{Cull::CW, false, true}, Case{Cull::CCW, true, false}}) {
    Device().SetRenderState(RenderState::CullMode, c.cull);
    for (bool cw : {true, false}) {
      Device().Clear(gfx::kClearTarget, 0x00000000, 0.0f);
      DrawScreen(*flat, "Flat", PrimitiveType::TriangleList, cw ? clockwise : counterClockwise);
      EXPECT_EQ(Pixel(Read(), 2, 2) == 0xFFFFFFFF, cw ? c.clockwiseDrawn : c.counterClockwiseDrawn)
          << "cull " << static_cast<int>(c.cull) << (cw ? ", clockwise" : ", counter-clockwise");
    }
  }
}

TEST_P(ConventionsTest, WireframeDrawsTheEdgesOnly) {
  Device().SetRenderState(RenderState::FillMode, gfx::Fill::Wireframe);
  DrawRect(8, 8, 56, 24, 0xFFFFFFFF);
  const std::vector<uint8_t> rgba = Read();
  // The strip's diagonal runs from the top-right to the bottom-left corner.
  EXPECT_EQ(Pixel(rgba, 20, 12), 0u) << "inside, above the diagonal";
  // The diagonal from (56, 8) to (8, 24) passes y = 20 at x = 20 and y = 12 at x = 44, so both
  // inner points are 8 rows away from it.
  EXPECT_EQ(Pixel(rgba, 44, 20), 0u) << "inside, below the diagonal";
  EXPECT_EQ(Pixel(rgba, 32, 4), 0u) << "outside";
  bool edge = false;
  // The edge lies at y = 8, but the row a line lands on may differ by one, so any of the three
  // rows will do.
  for (uint32_t y = 7; y <= 9; ++y) edge = edge || Pixel(rgba, 32, y) == 0xFFFFFFFF;
  EXPECT_TRUE(edge) << "top edge";
}

TEST_P(ConventionsTest, BlendingMixesBySourceAlpha) {
  Device().Clear(gfx::kClearTarget, 0xFF0000FF, 0.0f);
  Device().SetRenderState(RenderState::AlphaBlendEnable, true);
  // Alpha 0x80 is 128 / 255: red becomes 255 * 128 / 255 = 128 and blue keeps 255 * 127 / 255 =
  // 127, with one step allowed for rounding. Only blending itself is switched on here; the blend
  // factors are those already in force.
  DrawRect(0, 0, W, H, 0x80FF0000);
  const std::vector<uint8_t> rgba = Read();
  EXPECT_NEAR(rgba[0], 128, 1) << "red";
  EXPECT_NEAR(rgba[2], 127, 1) << "blue";
}

// Runs the whole suite once per clip path, with PathName supplying the suffix of the test names. A
// further path is covered only once it is listed here.
INSTANTIATE_TEST_SUITE_P(Clip, ConventionsTest,
                         ::testing::Values(ClipPath::ClipControl, ClipPath::Emulated), PathName);

}  // namespace
}  // namespace gfxtest
