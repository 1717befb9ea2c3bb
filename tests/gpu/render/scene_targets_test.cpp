// The renderer's targets and the capture of a scene into them.
#include <gtest/gtest.h>

#include "app/display.h"
#include "render/render_target.h"
#include "render/scene_targets.h"
#include "tests/support/gfx/gpu_fixture.h"
#include "tests/support/render/headless_display.h"

namespace rendertest {
namespace {

// Drives the renderer through scene captures on a headless display and inspects what they leave in
// the state returned by GetRendererState(). A test starts a display, calls InitRenderer and then
// brackets its work with BeginSceneCapture and EndSceneCapture. The first test looks at which
// targets exist after each kind of capture, at their sizes and at their release; the second reads
// pixels back to check clearing, depth and the return of the former render target. DrawAtDepth
// uses the effect in flat, so the test that draws compiles it first.
class SceneTargets : public HeadlessDisplayTest {
 protected:
  // Every target of the renderer, in creation order.
  static std::vector<const CTexture*> AllTargets() {
    const RendererState& r = GetRendererState();
    return {r.sceneTargets[0].get(), r.sceneTargets[1].get(), r.sceneTargets[2].get(), r.sceneTargets[3].get(),
            r.postTargets[0].get(),  r.postTargets[1].get(),  r.velocityLast.get()};
  }

  // A flat rectangle of pre-transformed vertices at depth z, depth-tested.
  void DrawAtDepth(float z, uint32_t colour, float x0, float y0, float x1, float y1) {
    gfx::Device* device = GetDevice();
    // The members have to match the PosTCol layout in order and size, since the draw call passes
    // raw memory with sizeof quad[0] as the stride. The corners run top left, top right, bottom
    // left, bottom right, as a strip of two triangles needs.
    const struct {
      float x, y, z, w;
      uint32_t colour;
    } quad[4] = {{x0, y0, z, 1, colour}, {x1, y0, z, 1, colour}, {x0, y1, z, 1, colour}, {x1, y1, z, 1, colour}};
    device->SetVertexDeclaration(GetVertexLayout(PosTCol));
    device->SetRenderState(gfx::RenderState::ZEnable, true);
    // With culling off, the winding of the strip cannot hide the rectangle, so depth alone decides
    // whether it appears.
    device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
    flat->SetTechnique("Flat");
    uint32_t passes = 0;
    flat->Begin(&passes);
    flat->BeginPass(0);
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof quad[0]);
    flat->EndPass();
    flat->End();
  }

  std::shared_ptr<gfx::Effect> flat;
};

TEST_F(SceneTargets, SevenPictureSizedTargetsMotionOnesOnFirstCapture) {
  struct Case {
    DisplaySettings mode;
    uint32_t width, height;
  };
  // Both reduced heights equal the mode's height times height / width: 768 * 768 / 1024 = 576 and
  // 1024 * 1024 / 1280 = 819.2. The width stays that of the mode.
  const Case cases[] = {
      {Mode(1280, 720), 1280, 720},
      {Mode(1024, 768, 0), 1024, 576},   // letterboxed
      {Mode(1280, 1024, 0), 1280, 819},  // 819.2, truncated
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StartDisplay(c.mode));
    InitRenderer();
    const RendererState& r = GetRendererState();
    // A capture of colour alone, as every program of the run does, needs no other.
    BeginSceneCapture(0, SceneCapture::ColourOnly);
    EndSceneCapture();
    // Index 0 is the colour target, which this capture does use, so the loop starts at 1.
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(r.sceneTargets[i], nullptr) << "scene target " << i;
    EXPECT_EQ(r.velocityLast, nullptr);
    BeginSceneCapture(0, SceneCapture::AllTargets);
    EndSceneCapture();
    for (const CTexture* target : AllTargets()) {
      // Fatal, because the lines below dereference the target and then its texture.
      ASSERT_NE(target, nullptr);
      ASSERT_NE(target->texture, nullptr);
      EXPECT_NE(target->surface, nullptr);
      EXPECT_EQ(target->width, c.width);
      EXPECT_EQ(target->height, c.height);
      EXPECT_EQ(target->texture->Width(), c.width);
      EXPECT_EQ(target->texture->Height(), c.height);
    }
    EXPECT_NE(r.quadLayout, nullptr);
    const float w = viewWidth, h = viewHeight;
    // Positions are shifted by half a pixel so that pixel centres meet texel centres. At width
    // 1280 x runs from -0.5 to 1279.5 while u runs from 0 to 1, so pixel 0 gets u = 0.5 / 1280,
    // the middle of the first texel.
    const float corners[4][4] = {{-0.5f, -0.5f, 0, 0}, {w - 0.5f, -0.5f, 1, 0}, {-0.5f, h - 0.5f, 0, 1},
                                 {w - 0.5f, h - 0.5f, 1, 1}};
    for (size_t i = 0; i < 4; ++i) {
      const QuadVertex& v = r.postQuad[i];
      EXPECT_EQ(v.position.x, corners[i][0]) << "vertex " << i;
      EXPECT_EQ(v.position.y, corners[i][1]) << "vertex " << i;
      EXPECT_EQ(v.position.z, 0.5f);
      EXPECT_EQ(v.position.w, 1.0f);
      EXPECT_EQ(v.tex0.x, corners[i][2]);
      EXPECT_EQ(v.tex0.y, corners[i][3]);
      EXPECT_EQ(v.tex1.x, corners[i][2]);
      EXPECT_EQ(v.tex1.y, corners[i][3]);
    }
    StopDisplay();
    for (const CTexture* target : AllTargets()) EXPECT_EQ(target, nullptr) << "released at shut-down";
  }
}

TEST_F(SceneTargets, CaptureClearsTheChosenTargetsAndGivesTheFormerTargetBack) {
  ASSERT_TRUE(StartDisplay(Mode(1280, 720)));
  flat = Compile(gfxtest::kFlatEffect);
  InitRenderer();
  RendererState& r = GetRendererState();
  const struct {
    SceneCapture targets;
    uint32_t othersAfter;  // normal, position and velocity
  } cases[] = {{SceneCapture::AllTargets, 0x00FFFFFF}, {SceneCapture::ColourOnly, 0xFF00FF00}};
  for (const auto& c : cases) {
    const bool all = c.targets == SceneCapture::AllTargets;
    // The frame being drawn, with a depth buffer left nearer than the scene's.
    std::unique_ptr<CTexture> frame = CreateRenderTarget(1280, 720, gfx::PixelFormat::A8R8G8B8);
    // Green in all four targets beforehand tells a target the capture cleared from one it left
    // alone.
    for (int i = 0; i < 4; ++i) {
      SelectSceneTarget(i);
      DeviceClearColor(0xFF00FF00);
    }
    // Bound last, so this is the target that BeginSceneCapture finds and has to save.
    DeviceSetRenderTarget(frame.get());
    DeviceClearColor(0xFF102030);
    DeviceClearDepth(0.25f);

    BeginSceneCapture(0x00FFFFFF, c.targets);
    EXPECT_EQ(GetDevice()->GetRenderTarget(0), r.sceneTargets[0]->surface) << "the colour target is bound";
    EXPECT_NE(r.savedTarget, nullptr);
    DrawAtDepth(0.5f, 0xFFFF0000, 0, 0, 100, 100);  // passes only against a depth of 1
    EndSceneCapture();
    EXPECT_EQ(GetDevice()->GetRenderTarget(0), frame->surface) << "the former target is bound again";
    EXPECT_EQ(r.savedTarget, nullptr);

    const Picture colour = ReadTarget(*r.sceneTargets[0]);
    EXPECT_EQ(colour.At(50, 50), 0xFFFF0000u) << "depth was cleared to 1; all targets: " << all;
    // Outside the 100 by 100 rectangle, so the clear colour must still show.
    EXPECT_EQ(colour.At(150, 50), 0x00FFFFFFu);
    for (int i = 1; i < 4; ++i) {
      const Picture other = ReadTarget(*r.sceneTargets[static_cast<size_t>(i)]);
      // The count must reach all 921600 pixels, so the rectangle may leave no trace in these
      // targets either.
      EXPECT_EQ(other.Cover(c.othersAfter).count, uint64_t{1280} * 720) << "scene target " << i << ", all: " << all;
    }
    // The point lies inside the rectangle, so a draw that had landed in the frame would show red
    // here.
    EXPECT_EQ(ReadTarget(*frame).At(50, 50), 0xFF102030u) << "the frame is untouched";
  }
}

}  // namespace
}  // namespace rendertest
