// Effect files compiled for the GPU: parameters reaching the shaders,
// samplers, pass states, and files that must give no effect.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <regex>
#include <string>

#include "platform/os/embedded_resources.h"
#include "render/view.h"
#include "tests/support/gfx/gpu_fixture.h"

namespace gfxtest {
namespace {

using gfx::PrimitiveType;
using gfx::RenderState;

// Being constexpr lets these unsigned sizes stand inside braced float vertex fields: a constant
// that float holds exactly is not a narrowing conversion, while a plain variable there would not
// compile.
constexpr uint32_t W = kBackBufferWidth;
constexpr uint32_t H = kBackBufferHeight;

// Fill only draws; the caller reads the picture back and picks a pixel. Tests that must act
// between BeginPass and the draw issue the pass calls themselves.
class EffectFileTest : public GpuTest {
 protected:
  // The whole back buffer through one technique.
  void Fill(gfx::Effect& effect, const char* technique, uint32_t colour = 0xFFFFFFFF, float z = 0) {
    // The corners run top left, top right, bottom left, bottom right, so the strip's two triangles
    // share a diagonal and cover the rectangle. z goes to each corner, for tests that turn on the
    // depth test.
    DrawScreen(effect, technique, PrimitiveType::TriangleStrip,
               {{0, 0, z, 1, colour}, {W, 0, z, 1, colour}, {0, H, z, 1, colour}, {W, H, z, 1, colour}});
  }
};

TEST_F(EffectFileTest, TheShared2DProgramDrawsWithEachTechnique) {
  const os::ResourceBytes bytes = os::FindResource(114, "RCDATA");
  // The pointer and size are wrapped in a string_view next, so a missing resource must stop the
  // test here. With the explicit size the bytes need no terminating zero.
  ASSERT_NE(bytes.data, nullptr);
  std::shared_ptr<gfx::Effect> program =
      Compile(std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size));
  ASSERT_NE(program, nullptr);

  // Set once for the whole loop: it must describe VertexPosTColTex, whose size is the stride of
  // each draw.
  Device().SetVertexDeclaration(Device().CreateVertexDeclaration(kPosTColTexElements));
  // One texel of bytes R 200, G 100, B 0, A 255, which reads back as 0xFFC86400 (0xC8 = 200, 0x64
  // = 100).
  gfx::ImageData image{1, 1, {200, 100, 0, 255}};
  program->SetTexture("g_Texture", Device().CreateTexture(image));
  program->SetMatrix("g_OrthogonalMatrix", MakeOrthoMatrix(static_cast<float>(W), static_cast<float>(H)));

  struct Case {
    const char* technique;
    uint32_t colour;
    // Colours are 0xAARRGGBB, both in the vertices and in what Pixel returns.
    uint32_t expected;
  };
  // In the third case red is 255 / 255 * 200 = 200 = 0xC8, green and blue are multiplied by 0, and
  // alpha is 0x80 times an opaque texel. In the last, the mean 300 / 3 = 100 gives alpha 0x64
  // while the colour stays the texel's. These values hold only while blending leaves the shader's
  // output as it is.
  const Case cases[] = {
      {"PosCol2D", 0xFF204080, 0xFF204080},
      {"PosColTex2D", 0xFFFFFFFF, 0xFFC86400},        // the texel as it is
      {"PosColTex2D", 0x80FF0000, 0x80C80000},        // times the colour
      {"PosColTex2DAlpha", 0xFFFFFFFF, 0x64C86400},   // alpha = (200 + 100 + 0) / 3
  };
  for (const Case& c : cases) {
    const VertexPosTColTex quad[4] = {{0, 0, 0, 1, c.colour, 0, 0},
                            {W, 0, 0, 1, c.colour, 1, 0},
                            {0, H, 0, 1, c.colour, 0, 1},
                            {W, H, 0, 1, c.colour, 1, 1}};
    // The texture and the matrix were set before a technique was selected and must serve each
    // technique chosen here.
    ASSERT_TRUE(program->SetTechnique(c.technique));
    uint32_t passes = 0;
    ASSERT_TRUE(program->Begin(&passes));
    EXPECT_EQ(passes, 1u);
    program->BeginPass(0);
    // The count is of triangles, not vertices: four strip vertices make two.
    Device().DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(VertexPosTColTex));
    program->EndPass();
    program->End();
    const uint32_t pixel = Pixel(Read(), 10, 10);
    // Channels are compared one by one with a tolerance of 1, for rounding in the multiplication.
    // Comparing whole words would turn a difference of 1 in red into 65536.
    for (int shift : {0, 8, 16, 24})
      EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 1)
          << c.technique << " with colour " << std::hex << c.colour << ": " << pixel;
  }
}

// Each failure is told on stderr, in every kind of build, as a line that
// names the file, the line in it and the reason.
TEST_F(EffectFileTest, BadFilesGiveNoEffectSayWhereAndTheDeviceGoesOn) {
  struct Case {
    const char* what;
    const char* source;
    const char* message;  // a regular expression for the whole line, after "kelvane: "
  };
  const Case cases[] = {
      {"unclosed technique",
       "pixel P(out vec4 c : COLOR0) { c = vec4(1.0); }\ntechnique T { pass p { pixel = P; }\n",
       R"(broken0\.fx:3: expected 'pass')"},
      {"GLSL error inside a stage",
       "\n\npixel P(out vec4 c : COLOR0) {\n  c = undefinedThing;\n}\ntechnique T { pass p { pixel = P; } }\n",
       R"(broken1\.fx:4: technique 'T', pass 'p', pixel stage P: .*undefinedThing.*)"},
      {"GLSL error in shared code",
       "float Helper() {\n  return 1.0\n}\npixel P(out vec4 c : COLOR0) { c = vec4(Helper()); }\n"
       "technique T { pass p { pixel = P; } }\n",
       R"(broken2\.fx:3: technique 'T', pass 'p', (vertex|pixel) stage .+: .*error.*)"},
      {"a pass naming a stage that does not exist",
       "pixel P(out vec4 c : COLOR0) { c = vec4(1.0); }\ntechnique T { pass p { pixel = Q; } }\n",
       R"(broken3\.fx:2: .+)"},
      {"not an effect file at all", "\x89PNG\r\n\x1a\n", R"(broken4\.fx:3: no technique)"},
  };
  // The index becomes part of the file name, and the patterns name broken0 to broken4, so the
  // cases must keep their order.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ::testing::internal::CaptureStderr();
    const bool none = Device().CreateEffect(c.source, "broken" + std::to_string(i) + ".fx") == nullptr;
    // Ends the capture, which must happen before the next round starts another: googletest allows
    // one stderr capture at a time.
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(none) << c.what;
    // The search accepts other lines around the message, but the leading (^|\n) and the final
    // newline make the pattern fit one whole line, since a dot matches no line break.
    EXPECT_TRUE(std::regex_search(errors, std::regex(std::string("(^|\n)kelvane: ") + c.message + "\n")))
        << c.what << ":\n" << errors;
  }

  DrawRect(0, 0, W, H, 0xFF00FF00);
  EXPECT_EQ(Pixel(Read(), 1, 1), 0xFF00FF00u) << "drawing goes on after the failures";
}

TEST_F(EffectFileTest, AMissingTechniqueMakesBeginFail) {
  // Starts at 7 so that the 0 below can only come from Begin, which sets the count even when it
  // fails.
  uint32_t passes = 7;
  EXPECT_FALSE(flat->Begin(&passes)) << "no technique selected yet";
  EXPECT_EQ(passes, 0u);
  ASSERT_TRUE(flat->SetTechnique("Flat"));
  ASSERT_TRUE(flat->Begin(&passes));
  EXPECT_EQ(passes, 1u);
  // Begin and End pair up: a second Begin is refused until End, even though no pass was begun in
  // between.
  EXPECT_FALSE(flat->Begin(&passes)) << "already begun";
  flat->End();
  // An unknown name also clears the selection, so a caller that ignores this false gets no passes
  // rather than those of "Flat".
  EXPECT_FALSE(flat->SetTechnique("Missing"));
  EXPECT_FALSE(flat->Begin(&passes)) << "the earlier technique is not kept";
  EXPECT_EQ(passes, 0u);
}

TEST_F(EffectFileTest, ParameterValuesReachTheShadersAtBeginPass) {
  std::shared_ptr<gfx::Effect> effect = Compile(R"(
uniform float g_fRed = 0.2;
uniform vec2 g_vGreenBlue;
uniform float g_fWeights[3] = {0.0, 0.0, 1.0};
uniform vec2 g_vPairs[2];
uniform int g_Count = 3;
pixel Show(out vec4 c : COLOR0) {
  c = vec4(g_fRed, g_vGreenBlue.x, g_vGreenBlue.y + g_vPairs[1].y, g_fWeights[g_Count - 1]);
}
technique T { pass p0 { pixel = Show; } }
)");
  ASSERT_NE(effect, nullptr);
  // Each call runs a complete pass, so it shows the values as they stood at its own BeginPass.
  auto shown = [&] {
    Fill(*effect, "T");
    return Pixel(Read(), 0, 0);
  };
  // Red is 0.2 * 255 = 51 = 0x33, green and blue are zero, and alpha is g_fWeights[3 - 1] = 1.0.
  EXPECT_EQ(shown(), 0xFF330000u) << "defaults, zeros where none is given";

  const float greenBlue[2] = {1.0f, 0.4f};
  // An array of vec2 is passed as flat floats and the count is of floats: 4 for two pairs. The
  // shader's g_vPairs[1].y is the last one.
  const float pairs[4] = {0, 0, 0, 0.2f};
  const float weights[3] = {0.0f, 0.0f, 0.6f};
  EXPECT_TRUE(effect->SetFloat("g_fRed", 0.0f));
  EXPECT_TRUE(effect->SetFloatArray("g_vGreenBlue", greenBlue, 2));
  EXPECT_TRUE(effect->SetFloatArray("g_vPairs", pairs, 4));
  EXPECT_TRUE(effect->SetFloatArray("g_fWeights", weights, 3));
  // Green is 1.0 = 0xFF, blue is 0.4 + 0.2 = 0.6, or 153 = 0x99, and alpha is the third weight,
  // 0.6 = 0x99.
  EXPECT_EQ(shown(), 0x9900FF99u);
  EXPECT_FALSE(effect->SetFloat("g_Count", 1.0f)) << "an int is not a float";
  EXPECT_FALSE(effect->SetFloat("g_fMissing", 1.0f));
  EXPECT_FALSE(effect->SetMatrix("g_fRed", Matrix4::Identity)) << "a float is not a matrix";

  // Set after BeginPass: the pass already has its values.
  effect->SetTechnique("T");
  uint32_t passes = 0;
  ASSERT_TRUE(effect->Begin(&passes));
  effect->BeginPass(0);
  // g_fRed was 0 when BeginPass ran, so if this value reached the draw below, red would read 255
  // instead of 0.
  effect->SetFloat("g_fRed", 1.0f);
  // The vertex colour can be 0 because Show does not read it.
  const VertexPosTCol quad[4] = {{0, 0, 0, 1, 0}, {W, 0, 0, 1, 0}, {0, H, 0, 1, 0}, {W, H, 0, 1, 0}};
  Device().SetVertexDeclaration(screenLayout);
  Device().DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(VertexPosTCol));
  effect->EndPass();
  effect->End();
  EXPECT_EQ(Pixel(Read(), 0, 0) & 0x00FF0000u, 0u);
  EXPECT_EQ(shown() & 0x00FF0000u, 0x00FF0000u) << "and the next pass gets it";
}

TEST_F(EffectFileTest, SamplersFilterAndAddressAsDeclared) {
  // Two texels, red then blue; sampled at u = 1.25 (a quarter into the
  // repeat) and halfway between the two texel centres.
  const char* const pattern = R"(
uniform texture g_tx;
sampler s { texture = g_tx; MinFilter = %s; MagFilter = %s; AddressU = %s; AddressV = clamp; }
uniform float g_u;
pixel P(out vec4 c : COLOR0) { c = texture(s, vec2(g_u, 0.5)); }
technique T { pass p0 { pixel = P; } }
)";
  // The bytes are RGBA, and the texel centres lie at u = 0.25 and u = 0.75.
  gfx::ImageData image{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  std::shared_ptr<gfx::Texture> texture = Device().CreateTexture(image);
  struct Case {
    const char* filter;
    const char* address;
    float u;
    uint32_t expected;
  };
  // u = 1.25 wraps to 0.25, red; clamps to the right edge, blue; and mirrors to 0.75, blue. At 0.5
  // linear filtering takes half of each texel, 127.5, hence 0x80 with a tolerance of 1. At 0.49
  // point filtering is still in the left texel, since 0.49 * 2 = 0.98.
  const Case cases[] = {
      {"point", "wrap", 1.25f, 0xFFFF0000},   {"point", "clamp", 1.25f, 0xFF0000FF},
      {"point", "mirror", 1.25f, 0xFF0000FF}, {"linear", "clamp", 0.5f, 0xFF800080},
      {"point", "clamp", 0.49f, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    char source[512];
    // The filter fills both MinFilter and MagFilter, so the result does not depend on which of the
    // two the sampling uses. Text longer than the buffer would be cut off here.
    std::snprintf(source, sizeof source, pattern, c.filter, c.filter, c.address);
    std::shared_ptr<gfx::Effect> effect = Compile(source);
    ASSERT_NE(effect, nullptr);
    // The effect is new in each round, so its texture and g_u have to be set again.
    effect->SetTexture("g_tx", texture);
    effect->SetFloat("g_u", c.u);
    Fill(*effect, "T");
    const uint32_t pixel = Pixel(Read(), 0, 0);
    for (int shift : {0, 16})
      EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 1)
          << c.filter << " " << c.address << " at u " << c.u;
  }
}

TEST_F(EffectFileTest, PassStatesHoldDuringThePassAndEndPutsThemBack) {
  std::shared_ptr<gfx::Effect> effect = Compile(R"(
pixel Flat(in vec4 colour : COLOR0, out vec4 result : COLOR0) { result = colour; }
technique NoDepth { pass p0 { pixel = Flat; ZEnable = false; CullMode = cw; } }
)");
  ASSERT_NE(effect, nullptr);
  // Both states start at values the pass does not use, so the change and the return are each
  // visible.
  Device().SetRenderState(RenderState::ZEnable, true);
  Device().SetRenderState(RenderState::CullMode, gfx::Cull::None);
  Device().Clear(gfx::kClearDepth, 0, 0.0f);  // rejects everything while the depth test is on

  effect->SetTechnique("NoDepth");
  uint32_t passes = 0;
  ASSERT_TRUE(effect->Begin(&passes));
  EXPECT_EQ(Device().GetRenderState(RenderState::ZEnable), 1u) << "Begin changes nothing yet";
  effect->BeginPass(0);
  EXPECT_EQ(Device().GetRenderState(RenderState::ZEnable), 0u);
  EXPECT_EQ(Device().GetRenderState(RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::CW));
  // Counter-clockwise, so the pass's culling keeps it; the depth test would not.
  const VertexPosTCol triangle[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFF}, {0, H, 0.5f, 1, 0xFFFFFFFF}, {W, 0, 0.5f, 1, 0xFFFFFFFF}};
  Device().SetVertexDeclaration(screenLayout);
  Device().DrawPrimitiveUP(PrimitiveType::TriangleList, 1, triangle, sizeof(VertexPosTCol));
  effect->EndPass();
  effect->End();
  // The pixel lies inside the triangle near its corner at (0, 0), so white shows that the draw got
  // past both culling and the stored depth of 0.
  EXPECT_EQ(Pixel(Read(), 2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Device().GetRenderState(RenderState::ZEnable), 1u);
  EXPECT_EQ(Device().GetRenderState(RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));

  // Clears the colour alone. The depth buffer still holds 0, so the fill at z = 0.5 is rejected
  // and the pixel keeps the cleared 0; a stored depth of 1 would let it through.
  Device().Clear(gfx::kClearTarget, 0, 0.0f);
  Fill(*flat, "Flat", 0xFFFFFFFF, 0.5f);
  EXPECT_EQ(Pixel(Read(), 2, 2), 0u) << "the depth test is back on";
}

TEST_F(EffectFileTest, VaryingsAreMatchedBySemanticAcrossStages) {
  // The vertex stage writes TEXCOORD1 as a vec3 and COLOR0; the pixel stage
  // reads them in another order and another width, and TEXCOORD5, which
  // nothing writes, reads zero.
  std::shared_ptr<gfx::Effect> effect = Compile(R"(
vertex V(in vec4 position : POSITIONT, in vec4 colour : COLOR0,
         out vec4 p : POSITION, out vec3 t : TEXCOORD1, out vec4 c : COLOR0) {
  p = vec4(position.x / 32.0 - 1.0, 1.0 - position.y / 16.0, 0.0, 1.0);
  t = vec3(0.2, 0.4, 0.6);
  c = colour;
}
pixel P(in vec2 unused : TEXCOORD5, in vec4 c : COLOR0, in vec2 t : TEXCOORD1, out vec4 result : COLOR0) {
  result = vec4(t.x, t.y, c.b + unused.x, 1.0);
}
technique T { pass p0 { vertex = V; pixel = P; } }
)");
  ASSERT_NE(effect, nullptr);
  // Red is 0.2 * 255 = 51, green 0.4 * 255 = 102, and blue the vertex's 0x80 = 128 plus the zero
  // of the unwritten input. The vertex stage maps x = 64 to 64 / 32 - 1 = 1 and y = 32 to 1 - 32 /
  // 16 = -1.
  Fill(*effect, "T", 0xFF000080);
  const uint32_t pixel = Pixel(Read(), 5, 5);
  EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 51, 1);
  EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 102, 1);
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 128, 1);

  // The post quad's layout has no colour: pre-transformed vertices then
  // bring opaque white.
  std::shared_ptr<gfx::Texture> texture = Device().CreateTexture(gfx::ImageData{1, 1, {0, 0, 0, 255}});
  DrawTextured(texture, 0, 0, 1, 1, 0, 0, 1, 1);  // leaves the quad's layout current
  const QuadVertex quad[4] = {{0, 0, 0, 1, 0, 0, 0, 0}, {W, 0, 0, 1, 0, 0, 0, 0}, {0, H, 0, 1, 0, 0, 0, 0},
                              {W, H, 0, 1, 0, 0, 0, 0}};
  flat->SetTechnique("Flat");
  uint32_t passes = 0;
  ASSERT_TRUE(flat->Begin(&passes));
  flat->BeginPass(0);
  // Uses the layout DrawTextured left current, which must match QuadVertex; with screenLayout
  // selected the vertices would be misread.
  Device().DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(QuadVertex));
  flat->EndPass();
  flat->End();
  // The textured draw was black and the fill before it was not white, so white here comes from the
  // last draw.
  EXPECT_EQ(Pixel(Read(), 5, 5), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace gfxtest
