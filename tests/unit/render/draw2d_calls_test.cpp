// The 2D operations as device and program calls: their order, and the four
// vertices each one sends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/display.h"
#include "platform/gfx/recording_device.h"
#include "render/draw2d.h"
#include "render/texture.h"

namespace {

using gfx::RecordedCall;
using gfx::RecordingDevice;

// A post program of two passes, to show that every pass draws.
const char* const kTwoPassPost = R"(
uniform texture g_txSrcColor;
uniform vec2 g_PixelRatio;
sampler source { texture = g_txSrcColor; }
pixel Copy(in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) { result = texture(source, uv); }
technique PostProcess { pass p0 { pixel = Copy; } pass p1 { pixel = Copy; } }
)";
// A single pass gives a single draw, which DrawnVertices insists on; the two-pass program would
// trip its check.
const char* const kOnePassPost = R"(
uniform texture g_txSrcColor;
sampler source { texture = g_txSrcColor; }
pixel Copy(in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) { result = texture(source, uv); }
technique PostProcess { pass p0 { pixel = Copy; } }
)";

// What a draw sent, decoded from its bytes.
struct SentVertex {
  // The order and sizes mirror the sent bytes: four floats and the colour take 20 bytes, u and v
  // bring it to 28. These are the two strides the draws report, and DrawnVertices copies straight
  // into this struct.
  float x, y, z, w;
  uint32_t colour;
  float u, v;  // textured formats only
};

// Gives each test a display running on a RecordingDevice, which logs calls as text together with
// the vertex bytes. A test calls StartDisplay, draws, and then reads the log through device.
class Draw2DCalls : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too. VerticesSnapAndCarryTheirCornerOrder has already torn its last
  // display down by then, so DisplayTeardown must accept a second call.
  void TearDown() override { DisplayTeardown(); }

  // A display of width x height filling the mode ("16:9"), on a recorder.
  void StartDisplay(float width, float height) {
    auto owned = std::make_unique<RecordingDevice>(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // The display takes ownership of the recorder below; this plain pointer is for reading the log
    // and must not be used after DisplayTeardown.
    device = owned.get();
    DisplaySettings settings;
    settings.width = width;
    settings.height = height;
    settings.aspectIndex = 1;
    ASSERT_TRUE(DisplayStartUpOnDevice(std::move(owned), settings));
    ASSERT_NE(shared2DProgram, nullptr) << "the 2D program did not load";
    // 4 x 4 texels of four bytes make the 64 bytes, all 255.
    texture.texture = device->CreateTexture(gfx::ImageData{4, 4, std::vector<uint8_t>(64, 255)});
    texture.width = texture.height = 4;
    // Start-up and the texture creation make calls of their own; dropping them leaves a log that
    // holds just what the test draws.
    device->ClearCalls();
  }

  // Takes the label from the layout object itself, so the expected SetVertexDeclaration text
  // matches whatever name the recorder gave it.
  std::string Layout(VertexLayout layout) const { return RecordingDevice::LabelOf(GetVertexLayout(layout).get()); }

  // The vertices of the only draw since the last ClearCalls.
  std::vector<SentVertex> DrawnVertices() const {
    std::vector<SentVertex> vertices;
    for (const RecordedCall& call : device->Calls()) {
      if (call.call != "DrawPrimitiveUP") continue;
      EXPECT_TRUE(vertices.empty()) << "more than one draw";
      // The third argument is the size of one vertex, the 20 in "DrawPrimitiveUP(TriangleStrip, 2,
      // 20)".
      const size_t stride = std::stoul(call.args[2]);
      // The bound stops at the last whole vertex: with stride 20, 80 bytes give the four vertices
      // at 0, 20, 40 and 60.
      for (size_t at = 0; at + stride <= call.data.size(); at += stride) {
        // Zeroed first, because a 20-byte vertex fills nothing beyond the colour and u and v must
        // then read 0.
        SentVertex v{};
        // The stride must not exceed the 28 bytes of SentVertex, or the copy would run past it.
        std::memcpy(&v, call.data.data() + at, stride);
        vertices.push_back(v);
      }
    }
    return vertices;
  }

  RecordingDevice* device = nullptr;
  CTexture texture;
};

TEST_F(Draw2DCalls, EachOperationSetsStatesThenTheLayoutAndRunsEveryPass) {
  StartDisplay(1280, 720);
  std::shared_ptr<gfx::Effect> post = device->CreateEffect(kTwoPassPost, "post.fx");
  ASSERT_NE(post, nullptr);
  const std::string tex = RecordingDevice::LabelOf(texture.texture.get());
  const std::vector<std::string> states = {"SetRenderState(ZWriteEnable, false)", "SetRenderState(CullMode, None)",
                                           "SetRenderState(AlphaBlendEnable, true)"};
  // The empty entry marks the place of the draw call, which differs between flat and textured
  // operations; the helper below fills it in.
  const std::vector<std::string> onePass = {"Begin(Data\\2d.fx)", "BeginPass(Data\\2d.fx, 0)",
                                            "", "EndPass(Data\\2d.fx)", "End(Data\\2d.fx)"};
  struct Case {
    const char* name;
    std::function<void()> draw;
    VertexLayout layout;
    std::vector<std::string> program;  // from SetTechnique to End, without the layout
  };
  // Joins the calls that set up the program with the one-pass sequence, putting the given draw
  // call where the empty entry stands.
  auto with = [&](std::vector<std::string> head, const char* draw) {
    std::vector<std::string> calls = head;
    for (const std::string& c : onePass) calls.push_back(c.empty() ? draw : c);
    return calls;
  };
  // Two triangles as a strip take four vertices, since the second shares two with the first.
  const char* flatDraw = "DrawPrimitiveUP(TriangleStrip, 2, 20)";
  const char* texturedDraw = "DrawPrimitiveUP(TriangleStrip, 2, 28)";
  const std::vector<std::string> flatHead = {"SetTechnique(Data\\2d.fx, PosCol2D)",
                                             "SetMatrix(Data\\2d.fx, g_OrthogonalMatrix)"};
  const std::vector<std::string> texturedHead = {"SetTechnique(Data\\2d.fx, PosColTex2D)",
                                                 "SetTexture(Data\\2d.fx, g_Texture, " + tex + ")",
                                                 "SetMatrix(Data\\2d.fx, g_OrthogonalMatrix)"};
  // The five 2D operations share one program and a matrix. The post quad goes through the caller's
  // effect, sets no matrix, and repeats its draw between each BeginPass and EndPass.
  const Case cases[] = {
      {"DrawQuad", [] { DrawQuad({10, 10}, {50, 50}, 0xFF00FF00); }, PosTCol, with(flatHead, flatDraw)},
      {"DrawQuadColours", [] { DrawQuadColours({10, 10}, {50, 50}, 1, 2, 3, 4); }, PosTCol, with(flatHead, flatDraw)},
      {"DrawTexturedQuad", [&] { DrawTexturedQuad(&texture, {10, 10}, {50, 50}, 0xFFFFFFFF); }, PosTColTex,
       with(texturedHead, texturedDraw)},
      {"DrawTexturedQuadColours", [&] { DrawTexturedQuadColours(&texture, {10, 10}, {50, 50}, 1, 2, 3, 4); },
       PosTColTex, with(texturedHead, texturedDraw)},
      {"DrawSprite", [&] { DrawSprite(&texture, {10, 10}, {50, 50}, 0.3f, 0xFFFFFFFF); }, PosTColTex,
       with(texturedHead, texturedDraw)},
      {"DrawPostProcessQuad", [&] { DrawPostProcessQuad(post.get(), &texture, {-1, 0}, {1280, 720}); }, PosTColTex,
       {"SetTechnique(post.fx, PostProcess)", "SetTexture(post.fx, g_txSrcColor, " + tex + ")",
        "SetFloatArray(post.fx, g_PixelRatio, 2)", "Begin(post.fx)", "BeginPass(post.fx, 0)", texturedDraw,
        "EndPass(post.fx)", "BeginPass(post.fx, 1)", texturedDraw, "EndPass(post.fx)", "End(post.fx)"}},
  };
  for (const Case& c : cases) {
    // States that must not be restored afterwards.
    device->SetRenderState(gfx::RenderState::ZWriteEnable, true);
    // All three states start opposite to what the operations set, so the GetRenderState checks at
    // the end show both that the draw changed them and that it left them changed.
    device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::CW);
    device->SetRenderState(gfx::RenderState::AlphaBlendEnable, false);
    // The calls that prepared the states must not count as part of the operation.
    device->ClearCalls();
    c.draw();
    // The layout goes on last, right before the passes.
    std::vector<std::string> expected = states;
    for (const std::string& call : c.program) {
      // The opening bracket in the match matters: "BeginPass(" does not start with "Begin(", so
      // the layout is expected once per operation, even for the program of two passes.
      if (call.starts_with("Begin(")) expected.push_back("SetVertexDeclaration(" + Layout(c.layout) + ")");
      expected.push_back(call);
    }
    EXPECT_EQ(device->CallStrings(), expected) << c.name;
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::ZWriteEnable), 0u) << c.name;
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None)) << c.name;
    EXPECT_EQ(device->GetRenderState(gfx::RenderState::AlphaBlendEnable), 1u) << c.name;
  }
}

TEST_F(Draw2DCalls, PostProcessQuadHandsOverOnePixelOfTheDisplayMode) {
  StartDisplay(1920, 1080);
  std::shared_ptr<gfx::Effect> post = device->CreateEffect(kTwoPassPost, "post.fx");
  ASSERT_NE(post, nullptr);
  DrawPostProcessQuad(post.get(), &texture, {-1, 0}, {1920, 1080});
  std::vector<std::vector<float>> arrays;
  for (const RecordedCall& call : device->Calls())
    if (call.call == "SetFloatArray") arrays.push_back(call.Floats());
  // One array for two passes: the pixel size is set once per quad, ahead of Begin, and not again
  // for each pass.
  EXPECT_EQ(arrays, std::vector<std::vector<float>>({{1.0f / 1920, 1.0f / 1080}}));
}

// Positions on the virtual screen snap toward zero, corner and size each on
// its own; textured quads sit half a pixel in; the post quad takes pixels.
TEST_F(Draw2DCalls, VerticesSnapAndCarryTheirCornerOrder) {
  // The colours differ in their lowest byte, so a vertex sent out of order shows up by its colour
  // as well as its position.
  const uint32_t c0 = 0xFF000001, c1 = 0xFF000002, c2 = 0xFF000003, c3 = 0xFF000004, white = 0xFFFFFFFF;
  struct Case {
    const char* name;
    float width, height;  // of the display
    bool textured;
    // The texture and effect come in as arguments because the effect is created on each case's own
    // display, after this table has been built.
    std::function<void(const CTexture*, gfx::Effect*)> draw;
    std::vector<SentVertex> expected;
  };
  // Scales are the display size over 1280 x 720. At 1.5, x = 100.7 gives 151.05, cut to 151, and
  // the width 200.9 gives 301.35, cut to 301, so the right edge is 452. At scale 1, cutting the
  // sum would give 301 where the separate cuts give 100 + 200 = 300. Flat quads send top left, top
  // right, bottom left, bottom right.
  const Case cases[] = {
      {"flat, scale 1", 1280, 720, false,
       [&](const CTexture*, gfx::Effect*) { DrawQuadColours({100.7f, 50.2f}, {200.9f, 80.6f}, c0, c1, c2, c3); },
       {{100, 50, 0, 1, c0, 0, 0}, {300, 50, 0, 1, c1, 0, 0}, {100, 130, 0, 1, c2, 0, 0}, {300, 130, 0, 1, c3, 0, 0}}},
      {"flat, scale 1.5 x 2", 1920, 1440, false,
       [&](const CTexture*, gfx::Effect*) { DrawQuadColours({100.7f, 50.2f}, {200.9f, 80.6f}, c0, c1, c2, c3); },
       {{151, 100, 0, 1, c0, 0, 0}, {452, 100, 0, 1, c1, 0, 0}, {151, 261, 0, 1, c2, 0, 0}, {452, 261, 0, 1, c3, 0, 0}}},
      {"textured, scale 1", 1280, 720, true,
       [&](const CTexture* t, gfx::Effect*) {
         // Textured quads go up each side instead: bottom left, top left, bottom right, top right.
         // So the second colour belongs to the top left here but to the top right of a flat quad.
         DrawTexturedQuadColours(t, {100.7f, 50.2f}, {200.9f, 80.6f}, c0, c1, c2, c3);
       },
       {{100.5f, 130.5f, 0, 1, c0, 0, 1}, {100.5f, 50.5f, 0, 1, c1, 0, 0}, {300.5f, 130.5f, 0, 1, c2, 1, 1},
        {300.5f, 50.5f, 0, 1, c3, 1, 0}}},
      {"textured, scale 1.5 x 2", 1920, 1440, true,
       [&](const CTexture* t, gfx::Effect*) { DrawTexturedQuad(t, {100.7f, 50.2f}, {200.9f, 80.6f}, c1); },
       {{151.5f, 261.5f, 0, 1, c1, 0, 1}, {151.5f, 100.5f, 0, 1, c1, 0, 0}, {452.5f, 261.5f, 0, 1, c1, 1, 1},
        {452.5f, 100.5f, 0, 1, c1, 1, 0}}},
      // Centre (trunc(200.8 * 1.5), trunc(90.7 * 2)) = (301, 181) and extent
      // (301, 162), whose halves are not snapped again.
      {"sprite, angle 0, scale 1.5 x 2", 1920, 1440, true,
       [&](const CTexture* t, gfx::Effect*) { DrawSprite(t, {100.3f, 50.2f}, {201.0f, 81.0f}, 0.0f, c2); },
       {{151, 100.5f, 0, 1, c2, 0, 1}, {452, 100.5f, 0, 1, c2, 0, 0}, {151, 262.5f, 0, 1, c2, 1, 1},
        {452, 262.5f, 0, 1, c2, 1, 0}}},
      {"post quad, scale 1.5 x 2 ignored", 1920, 1440, true,
       [&](const CTexture* t, gfx::Effect* post) { DrawPostProcessQuad(post, t, {-1, 0}, {1280, 720}); },
       {{-0.5f, 720.5f, 0, 1, white, 0, 1}, {-0.5f, 0.5f, 0, 1, white, 0, 0}, {1279.5f, 720.5f, 0, 1, white, 1, 1},
        {1279.5f, 0.5f, 0, 1, white, 1, 0}}},
  };
  for (const Case& c : cases) {
    // The scale follows the display size, so each case needs a display of its own, and the one
    // before it must be torn down first.
    StartDisplay(c.width, c.height);
    std::shared_ptr<gfx::Effect> post = device->CreateEffect(kOnePassPost, "post.fx");
    ASSERT_NE(post, nullptr);
    device->ClearCalls();
    c.draw(&texture, post.get());
    const std::vector<SentVertex> sent = DrawnVertices();
    // Guards the indexing of sent below, which reads exactly four entries.
    ASSERT_EQ(sent.size(), 4u) << c.name;
    for (size_t i = 0; i < 4; ++i) {
      const SentVertex& got = sent[i];
      const SentVertex& want = c.expected[i];
      // Exact comparison works because the expected positions are whole or half numbers, which a
      // float holds without rounding.
      EXPECT_EQ(got.x, want.x) << c.name << ", vertex " << i;
      EXPECT_EQ(got.y, want.y) << c.name << ", vertex " << i;
      EXPECT_EQ(got.z, 0.0f) << c.name << ", vertex " << i;
      EXPECT_EQ(got.w, 1.0f) << c.name << ", vertex " << i;
      EXPECT_EQ(got.colour, want.colour) << c.name << ", vertex " << i;
      // Flat vertices carry no texture coordinates; their zeros come from DrawnVertices and say
      // nothing about the draw.
      if (c.textured) {
        EXPECT_EQ(got.u, want.u) << c.name << ", vertex " << i;
        EXPECT_EQ(got.v, want.v) << c.name << ", vertex " << i;
      }
    }
    DisplayTeardown();
  }
}

// The box is centred on (200, 90), or (200.5, 90.5) with the half pixel. With y pointing down, a
// clockwise quarter turn takes an offset (dx, dy) to (-dy, dx): the first vertex, the top left at
// (-100, -40), moves to (40, -100) and lands on (240.5, -9.5). The 200 x 80 box ends up 80 wide
// and 200 high.
TEST_F(Draw2DCalls, SpriteTurnsClockwiseAboutItsCentre) {
  StartDisplay(1280, 720);
  DrawSprite(&texture, {100, 50}, {200, 80}, std::numbers::pi_v<float> / 2, 0xFFFFFFFF);
  const std::vector<SentVertex> sent = DrawnVertices();
  ASSERT_EQ(sent.size(), 4u);
  const float expected[4][2] = {{240.5f, -9.5f}, {240.5f, 190.5f}, {160.5f, -9.5f}, {160.5f, 190.5f}};
  for (size_t i = 0; i < 4; ++i) {
    // The cosine of a float quarter turn is not exactly 0, so offsets of up to 100 pick up a small
    // error.
    EXPECT_NEAR(sent[i].x, expected[i][0], 1e-4) << "vertex " << i;
    EXPECT_NEAR(sent[i].y, expected[i][1], 1e-4) << "vertex " << i;
  }
}

TEST_F(Draw2DCalls, MissingTextureOrProgramDrawsNothing) {
  StartDisplay(1280, 720);
  DrawTexturedQuad(nullptr, {0, 0}, {10, 10}, 0xFFFFFFFF);
  DrawTexturedQuadColours(nullptr, {0, 0}, {10, 10}, 1, 2, 3, 4);
  DrawSprite(nullptr, {0, 0}, {10, 10}, 0.0f, 0xFFFFFFFF);
  DrawPostProcessQuad(nullptr, &texture, {0, 0}, {10, 10});
  // The text after << is evaluated on failure alone, so front() is not reached while the list is
  // empty.
  EXPECT_TRUE(device->Calls().empty()) << device->CallStrings().front();
  // The flat and textured quads draw with this shared program, so without it they must give up
  // before their first call.
  shared2DProgram.reset();
  DrawQuad({0, 0}, {10, 10}, 0xFFFFFFFF);
  DrawTexturedQuad(&texture, {0, 0}, {10, 10}, 0xFFFFFFFF);
  // An empty log asks for more than no draw: a call that set render states and then returned would
  // fail here.
  EXPECT_TRUE(device->Calls().empty()) << device->CallStrings().front();
}

}  // namespace
