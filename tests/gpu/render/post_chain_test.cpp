// The post chain: ping-pong between the post targets, the working region
// steered by the passes' fScaleX / fScaleY, and the presentation.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/display.h"
#include "data/resource_ids.h"
#include "render/post_chain.h"
#include "render/render_target.h"
#include "render/draw2d.h"
#include "render/scene_targets.h"
#include "tests/support/render/headless_display.h"
#include "tests/support/shaders/data_files.h"

namespace rendertest {
namespace {

constexpr uint32_t W = 1280, H = 720;
constexpr uint32_t kUntouched = 0x00FFFFFF;  // what every pass clears its destination to

// A post program that adds 17 to red: after the k-th effect the region
// holds red 17 k, whichever target the effect should have read.
std::string StepProgram(const char* annotations) {
  return std::string(R"(
uniform texture g_txSrcColor;
sampler source { texture = g_txSrcColor; MinFilter = linear; MagFilter = linear; MipFilter = linear;
                 AddressU = clamp; AddressV = clamp; }
pixel Step(in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) {
  result = texture(source, uv) + vec4(17.0 / 255.0, 0.0, 0.0, 0.0);
}
technique PostProcess { pass p0 { pixel = Step; )") +
         annotations + " } }\n";
}

// Copies g_txScene at texcoord 0, as the scene program's "RenderNoLight".
const char* const kNoLight = R"(
uniform texture g_txScene;
sampler scene { texture = g_txScene; MinFilter = point; MagFilter = linear; MipFilter = linear;
                AddressU = clamp; AddressV = clamp; }
pixel Copy(in vec2 uv : TEXCOORD0, out vec4 result : COLOR0) { result = texture(scene, uv); }
technique RenderNoLight { pass p0 { pixel = Copy; ZEnable = false; } }
)";

uint32_t Red(uint32_t k) { return 0xFF000000u | (17u * k) << 16; }

class PostChain : public HeadlessDisplayTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartDisplay(Mode(W, H)));
    InitRenderer();
    down = Compile(StepProgram("annotation fScaleX = 0.25; annotation fScaleY = 0.25;").c_str());
    same = Compile(StepProgram("").c_str());
    up = Compile(StepProgram("annotation fScaleX = 4; annotation fScaleY = 4;").c_str());
    narrow = Compile(StepProgram("annotation fScaleX = 0.25;").c_str());
    upMarked = Compile(StepProgram("annotation fScaleX = 4; annotation fScaleY = 4; annotation fPlainEnlargement = 1;").c_str());
    wideMarked = Compile(StepProgram("annotation fScaleX = 4; annotation fPlainEnlargement = 1;").c_str());
    GetRendererState().sceneShader = Compile(kNoLight);
  }

  // A captured scene of opaque black, drawn while `frame` was bound.
  void CaptureBlackScene(const CTexture& frame, SceneCapture targets = SceneCapture::AllTargets) {
    DeviceSetRenderTarget(&frame);
    BeginSceneCapture(0xFF000000, targets);
    EndSceneCapture();
  }

  // A frame of opaque blue, bound, over which a black scene was captured.
  std::unique_ptr<CTexture> BlueFrameOverBlackScene() {
    std::unique_ptr<CTexture> frame = CreateRenderTarget(W, H, gfx::PixelFormat::A8R8G8B8);
    DeviceSetRenderTarget(frame.get());
    DeviceClearColor(0xFF0000FF);
    CaptureBlackScene(*frame);
    return frame;
  }

  std::shared_ptr<gfx::Effect> down, same, up, narrow, upMarked, wideMarked;
};

TEST_F(PostChain, OneAnnotationScalesOneSide) {
  ResetPostChain();
  ApplyPostEffect(narrow.get());
  const RendererState& r = GetRendererState();
  EXPECT_EQ(r.postScale.x, 0.25f);
  EXPECT_EQ(r.postScale.y, 1.0f);
  EXPECT_EQ(r.postQuad[3].position.x, W / 4 - 0.5f);
  EXPECT_EQ(r.postQuad[3].position.y, H - 0.5f);
  EXPECT_EQ(r.postQuad[1].position.x, W / 4 - 0.5f);
  EXPECT_EQ(r.postQuad[2].position.y, H - 0.5f);
  EXPECT_EQ(r.postQuad[0].position.x, -0.5f) << "the top-left corner stays";
  PresentPostResult();
}

// The bloom's shape: down to the top-left quarter, three passes there, and
// back up to the whole target.
TEST_F(PostChain, RegionShrinksToAQuarterAndComesBackExactly) {
  std::unique_ptr<CTexture> frame = CreateRenderTarget(W, H, gfx::PixelFormat::A8R8G8B8);
  CaptureBlackScene(*frame);
  RendererState& r = GetRendererState();
  struct Step {
    gfx::Effect* program;
    size_t writes;        // postTargets index
    float scale;          // postScale after, on both axes
    float sourceRegion;   // tex0 of the quad's far corner: the region read
    uint32_t regionW, regionH;
  };
  const Step steps[] = {
      {down.get(), 1, 0.25f, 1.0f, W / 4, H / 4},
      {same.get(), 0, 0.25f, 0.25f, W / 4, H / 4},
      {same.get(), 1, 0.25f, 0.25f, W / 4, H / 4},
      {same.get(), 0, 0.25f, 0.25f, W / 4, H / 4},
      {up.get(), 1, 1.0f, 0.25f, W, H},
  };
  // Twice: the second chain starts on targets the first one drew on (the
  // whole of one of them), and must find them as if cleared all over.
  for (int chain = 1; chain <= 2; ++chain) {
    ResetPostChain();
    for (uint32_t k = 1; k <= std::size(steps); ++k) {
      const Step& s = steps[k - 1];
      ApplyPostEffect(s.program);
      const QuadVertex& corner = r.postQuad[3];
      EXPECT_EQ(r.postScale.x, s.scale) << "chain " << chain << ", step " << k;
      EXPECT_EQ(r.postScale.y, s.scale) << "chain " << chain << ", step " << k;
      EXPECT_EQ(corner.position.x, static_cast<float>(s.regionW) - 0.5f) << "chain " << chain << ", step " << k;
      EXPECT_EQ(corner.position.y, static_cast<float>(s.regionH) - 0.5f) << "chain " << chain << ", step " << k;
      EXPECT_EQ(corner.tex0.x, s.sourceRegion) << "chain " << chain << ", step " << k;
      EXPECT_EQ(corner.tex0.y, s.sourceRegion) << "chain " << chain << ", step " << k;
      EXPECT_EQ(corner.tex1.x, 1.0f) << "set 1 always spans the whole target";
      EXPECT_EQ(r.postCounter, k);

      const Picture written = ReadTarget(*r.postTargets[s.writes]);
      EXPECT_EQ(written.At(0, 0), Red(k)) << "chain " << chain << ", step " << k;
      EXPECT_EQ(written.At(s.regionW / 2, s.regionH / 2), Red(k)) << "chain " << chain << ", step " << k;
      if (s.regionW < W) {
        EXPECT_EQ(written.At(s.regionW - 1, s.regionH - 1), Red(k)) << "chain " << chain << ", step " << k;
        EXPECT_EQ(written.At(s.regionW, 0), kUntouched) << "chain " << chain << ", step " << k;
        EXPECT_EQ(written.At(0, s.regionH), kUntouched) << "chain " << chain << ", step " << k;
        EXPECT_EQ(written.Cover(kUntouched).count, uint64_t{W} * H - uint64_t{s.regionW} * s.regionH)
            << "chain " << chain << ", step " << k << ": the rest is as if cleared";
      }
    }
    PresentPostResult();
  }
}

TEST_F(PostChain, PresentationBlendsTheLastResultOntoTheFormerTarget) {
  struct Case {
    int effects;
    size_t lastWritten;
  };
  const Case cases[] = {{1, 1}, {2, 0}, {3, 1}};
  RendererState& r = GetRendererState();
  for (const Case& c : cases) {
    std::unique_ptr<CTexture> frame = BlueFrameOverBlackScene();
    const CTexture* velocity = r.sceneTargets[3].get();
    const CTexture* velocityBefore = r.velocityLast.get();

    ResetPostChain();
    ApplyPostEffect(down.get());  // a quarter region: the rest stays clear
    for (int i = 1; i < c.effects; ++i) ApplyPostEffect(same.get());
    // Another target's content decides nothing.
    DeviceSetRenderTarget(r.postTargets[1 - c.lastWritten].get());
    DeviceClearColor(0xFFFFFF00);
    r.postDrawn[1 - c.lastWritten] = {W, H};  // drawn on outside the chain, all over
    PresentPostResult();

    EXPECT_EQ(GetDevice()->GetRenderTarget(0), frame->surface) << c.effects << " effects";
    EXPECT_EQ(r.savedTarget, nullptr);
    EXPECT_EQ(r.sceneTargets[3].get(), velocityBefore) << "the velocity targets trade places";
    EXPECT_EQ(r.velocityLast.get(), velocity);
    const Picture result = ReadTarget(*frame);
    const auto k = static_cast<uint32_t>(c.effects);
    // Half a pixel down and right of the post quad: one whole pixel on.
    EXPECT_EQ(result.At(1, 1), Red(k)) << c.effects << " effects";
    EXPECT_EQ(result.At(W / 4, H / 4), Red(k)) << c.effects << " effects";
    EXPECT_EQ(result.At(0, 0), 0xFF0000FFu) << "pixel row and column 0 are not drawn";
    EXPECT_EQ(result.At(W / 2, H / 2), 0xFF0000FFu) << "transparent parts leave the target as it was";
  }
}

// A capture of colour alone leaves the velocity targets where they are.
TEST_F(PostChain, OnlyACaptureOfVelocityTradesTheVelocityTargets) {
  std::unique_ptr<CTexture> frame = CreateRenderTarget(W, H, gfx::PixelFormat::A8R8G8B8);
  RendererState& r = GetRendererState();
  // The velocity targets come with the first capture of all targets.
  CaptureBlackScene(*frame);
  ResetPostChain();
  ApplyPostEffect(same.get());
  PresentPostResult();
  const CTexture* first = r.sceneTargets[3].get();
  const CTexture* second = r.velocityLast.get();
  const struct {
    SceneCapture capture;
    const CTexture* velocityAfter;
  } cases[] = {{SceneCapture::ColourOnly, first}, {SceneCapture::AllTargets, second},
               {SceneCapture::ColourOnly, second}, {SceneCapture::AllTargets, first}};
  for (const auto& c : cases) {
    CaptureBlackScene(*frame, c.capture);
    ResetPostChain();
    ApplyPostEffect(same.get());
    PresentPostResult();
    EXPECT_EQ(r.sceneTargets[3].get(), c.velocityAfter);
    EXPECT_EQ(r.velocityLast.get(), c.velocityAfter == first ? second : first);
  }
}

TEST_F(PostChain, AMissingProgramLeavesTheChainAsItWas) {
  ResetPostChain();
  ApplyPostEffect(down.get());
  ApplyPostEffect(nullptr);
  const RendererState& r = GetRendererState();
  EXPECT_EQ(r.postCounter, 1u);
  EXPECT_EQ(r.postScale.x, 0.25f);
  PresentPostResult();
}

// An enlargement marked plain waits: the presentation stretches the smaller
// region itself, unless another effect follows and needs it drawn.
TEST_F(PostChain, AMarkedEnlargementIsLeftOutOnlyBeforeThePresentation) {
  struct Case {
    const char* name;
    std::vector<gfx::Effect*> chain;
    uint32_t drawn;       // effects drawn: each adds 17 to red
    float scaleX, scaleY;  // postScale before the presentation
    bool fillsFrame;       // the result reaches the frame's centre
  };
  const Case cases[] = {
      {"back to whole, last", {down.get(), upMarked.get()}, 1, 0.25f, 0.25f, true},
      {"back to whole, then another", {down.get(), upMarked.get(), same.get()}, 3, 1.0f, 1.0f, true},
      {"not back to whole", {down.get(), wideMarked.get()}, 2, 1.0f, 0.25f, false},
  };
  RendererState& r = GetRendererState();
  for (const Case& c : cases) {
    std::unique_ptr<CTexture> frame = BlueFrameOverBlackScene();
    ResetPostChain();
    for (gfx::Effect* program : c.chain) ApplyPostEffect(program);
    EXPECT_EQ(r.postCounter, c.drawn) << c.name;
    EXPECT_EQ(r.postScale.x, c.scaleX) << c.name;
    EXPECT_EQ(r.postScale.y, c.scaleY) << c.name;
    PresentPostResult();
    EXPECT_EQ(r.leftOutEnlargement, nullptr) << c.name << ": the presentation took it";
    const Picture result = ReadTarget(*frame);
    EXPECT_EQ(result.At(1, 1), Red(c.drawn)) << c.name;
    EXPECT_EQ(result.At(W / 2, H / 2), c.fillsFrame ? Red(c.drawn) : 0xFF0000FFu) << c.name;
  }
}

// The bloom of the presentation's own programs on a scene patterned to its
// edges: presenting the quarter region in place of the enlargement must
// give the bytes of the enlargement drawn, at sizes whose quarter is whole
// and is not.
class BloomEnlargement : public HeadlessDisplayTest {};

TEST_F(BloomEnlargement, LeftToThePresentationItGivesTheBytesOfTheDrawnOne) {
  std::string drawnSource = shadertest::ReadDataFile("PP_ColorUpFilter4.fx");
  const std::string mark = "annotation fPlainEnlargement = 1;";
  ASSERT_NE(drawnSource.find(mark), std::string::npos) << "the enlargement is marked plain";
  drawnSource.erase(drawnSource.find(mark), mark.size());
  struct Size {
    uint32_t width, height;
  };
  for (const Size size : {Size{1280, 720}, Size{640, 360}, Size{1022, 574}}) {
    ASSERT_TRUE(StartDisplay(Mode(static_cast<float>(size.width), static_cast<float>(size.height))));
    InitRenderer();
    std::shared_ptr<gfx::Effect> programs[] = {
        LoadShaderProgram(ShaderId::PPColorDownFilter4, "Data\\PP_ColorDownFilter4.fx"),
        LoadShaderProgram(ShaderId::PPColorUpFilter4, "Data\\PP_ColorUpFilter4.fx"), Compile(drawnSource.c_str())};
    for (const auto& program : programs) ASSERT_NE(program, nullptr);
    ASSERT_NE(GetRendererState().sceneShader, nullptr);
    std::unique_ptr<CTexture> pattern = MakeTexture(OpaquePattern(size.width, size.height, 7));
    std::vector<Picture> presented;
    for (gfx::Effect* enlargement : {programs[1].get(), programs[2].get()}) {
      std::unique_ptr<CTexture> frame = CreateRenderTarget(size.width, size.height, gfx::PixelFormat::A8R8G8B8);
      DeviceSetRenderTarget(frame.get());
      DeviceClearColor(0xFF000000);
      BeginSceneCapture(0x00FFFFFF, SceneCapture::ColourOnly);
      DrawTexturedQuad(pattern.get(), {0, 0}, {VirtualWidth, VirtualHeight}, 0xFFFFFFFF);
      EndSceneCapture();
      ResetPostChain();
      ApplyPostEffect(programs[0].get());
      ApplyPostEffect(enlargement);
      EXPECT_EQ(GetRendererState().postCounter, enlargement == programs[1].get() ? 1u : 2u);
      PresentPostResult();
      presented.push_back(ReadTarget(*frame));
    }
    EXPECT_TRUE(presented[0].rgba == presented[1].rgba) << size.width << " x " << size.height;
    StopDisplay();
  }
}

// With the presentation's own programs, once they are in data/: the
// enlargement back to the whole target is left to the presentation.
TEST_F(PostChain, TheBloomProgramsLeaveTheirEnlargementToThePresentation) {
  std::shared_ptr<gfx::Effect> bloom[] = {
      LoadShaderProgram(ShaderId::PPColorDownFilter4, "Data\\PP_ColorDownFilter4.fx"), LoadShaderProgram(ShaderId::PPColorBrightPass, "Data\\PP_ColorBrightPass.fx"),
      LoadShaderProgram(ShaderId::PPColorBlurV, "Data\\PP_ColorBlurV.fx"), LoadShaderProgram(ShaderId::PPColorBlurH, "Data\\PP_ColorBlurH.fx"),
      LoadShaderProgram(ShaderId::PPColorUpFilter4, "Data\\PP_ColorUpFilter4.fx")};
  for (const auto& program : bloom) ASSERT_NE(program, nullptr);
  GetRendererState().sceneShader = LoadShaderProgram(ShaderId::Scene, "Data\\Scene.fx");
  ASSERT_NE(GetRendererState().sceneShader, nullptr);
  const uint32_t drawnAfter[] = {1, 2, 3, 4, 4};
  std::unique_ptr<CTexture> frame = CreateRenderTarget(W, H, gfx::PixelFormat::A8R8G8B8);
  CaptureBlackScene(*frame);
  RendererState& r = GetRendererState();
  ResetPostChain();
  for (size_t i = 0; i < std::size(bloom); ++i) {
    ApplyPostEffect(bloom[i].get());
    EXPECT_EQ(r.postCounter, drawnAfter[i]) << "step " << i + 1;
    EXPECT_EQ(r.postScale.x, 0.25f) << "step " << i + 1;
    EXPECT_EQ(r.postScale.y, 0.25f) << "step " << i + 1;
    EXPECT_EQ(r.postQuad[3].position.x, 0.25f * W - 0.5f) << "step " << i + 1;
    EXPECT_EQ(r.postQuad[3].position.y, 0.25f * H - 0.5f) << "step " << i + 1;
  }
  EXPECT_EQ(r.leftOutEnlargement, bloom[4].get());
  PresentPostResult();
  EXPECT_EQ(r.postDrawn[1].width, W / 4) << "no full-size pass drew on a post target";
  EXPECT_EQ(r.postDrawn[0].width, W / 4);
}

}  // namespace
}  // namespace rendertest
