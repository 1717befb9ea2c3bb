// The scene program: the lit colour of an object, its flat grey in the
// wireframe sweep, the normal, position and velocity passes, and the plain
// copy with which the post chain presents its result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/shaders/data_files.h"
#include "tests/support/shaders/program_fixture.h"

namespace shadertest {
namespace {

using gfxtest::kBackBufferHeight;
using gfxtest::kBackBufferWidth;

struct V3 {
  float x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(float s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Normalized(V3 a) { return (1 / std::sqrt(Dot(a, a))) * a; }
float Saturate(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Model-view: a quarter turn about z (model x becomes view y) and a
// translation in row 3. With the identity projection the view position is
// the clip position, so every pixel knows its P.
constexpr float kModelView[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0.1f, -0.2f, -0.2f, 1};
constexpr V3 kTranslation{0.1f, -0.2f, -0.2f};
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kModelZ = 0.7f;  // view z 0.5, inside the 0..1 depth range
// A normal tilted off -z; turned by the model-view it becomes (0, 0.1, -1).
constexpr V3 kModelNormal{0.1f, 0, -1};
constexpr V3 kViewNormal{0, 0.1f, -1};

struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
constexpr gfx::VertexElement kMeshElements[] = {{0, gfx::VertexType::Float3, gfx::VertexUsage::Position, 0},
                                                {12, gfx::VertexType::Float3, gfx::VertexUsage::Normal, 0},
                                                {24, gfx::VertexType::Float2, gfx::VertexUsage::TexCoord, 0}};

// View position at the centre of pixel (x, y). Clip x = -1 is the centre
// of pixel 0, not its left edge.
V3 ViewPosition(const PixelCoords& p) {
  return {2.0f * static_cast<float>(p.x) / kBackBufferWidth - 1, 1 - 2.0f * static_cast<float>(p.y) / kBackBufferHeight,
          kModelZ + kTranslation.z};
}

class SceneProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    scene = LoadDataEffect(Device(), "Scene.fx");
    ASSERT_NE(scene, nullptr);
    scene->SetMatrix("g_mModelView", kModelView);
    scene->SetMatrix("g_mProj", kIdentity);
    // One colour all over, so the sample does not depend on the coordinates.
    gfx::ImageData flat{2, 2, {}};
    // Its alpha is 0, like that of the colours in some cases below: the lit
    // alpha is 1 whatever the alphas that went into it.
    for (int i = 0; i < 4; ++i) flat.rgba.insert(flat.rgba.end(), {51, 26, 0, 0});
    texture = Device().CreateTexture(flat);
    scene->SetTexture("g_txScene", texture);
  }

  // A model-space square larger than the view, facing the viewer.
  void DrawObject(const char* technique, uint32_t onlyPass = ~0u) {
    const float n[3] = {kModelNormal.x, kModelNormal.y, kModelNormal.z};
    const MeshVertex quad[4] = {{-2, -2, kModelZ, n[0], n[1], n[2], 0, 1},
                                {-2, 2, kModelZ, n[0], n[1], n[2], 0, 0},
                                {2, -2, kModelZ, n[0], n[1], n[2], 1, 1},
                                {2, 2, kModelZ, n[0], n[1], n[2], 1, 0}};
    Device().SetVertexDeclaration(Device().CreateVertexDeclaration(kMeshElements));
    ASSERT_TRUE(scene->SetTechnique(technique));
    uint32_t passes = 0;
    ASSERT_TRUE(scene->Begin(&passes));
    for (uint32_t p = 0; p < passes; ++p) {
      if (onlyPass != ~0u && p != onlyPass) continue;
      scene->BeginPass(p);
      Device().DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof quad[0]);
      scene->EndPass();
    }
    scene->End();
  }

  std::shared_ptr<gfx::Effect> scene;
  std::shared_ptr<gfx::Texture> texture;
};

// The lit colour with every lighting parameter at its default.
Colour LitColour(const PixelCoords& p) {
  const V3 n = Normalized(kViewNormal);
  const V3 l = Normalized({-0.5f, 0.25f, -0.25f});
  const V3 v = Normalized(V3{0, 0, 0} - kTranslation - ViewPosition(p));
  const float d = Saturate(Dot(n, l));
  const V3 r = Normalized(2 * d * n - l);
  const float s = std::pow(Saturate(Dot(r, v)), 128.0f);
  const Colour ambient{0.3f, 0.3f, 0.3f, 1}, diffuse{0.3f, 0.3f, 0.3f, 1}, light{0.25f, 0.25f, 0.25f, 0};
  const Colour texel{51 / 255.0f, 26 / 255.0f, 0, 0};
  Colour c = ambient + 0.5f * texel + (diffuse + light) * d + Colour{0.25f * s, 0.25f * s, 0.25f * s, 0};
  c.a = 1;
  return c;
}

struct AlphaCase {
  float alpha;
  bool grey;
  bool transparentColours;  // ambient and material colours with alpha 0
};

TEST_F(SceneProgramTest, ColourIsLitAboveHalfAlphaAndFlatGreyBelow) {
  const AlphaCase cases[] = {
      {0.25f, true, false}, {0.4999f, true, false}, {1.0f, false, false}, {0.5f, false, true}, {1.0f, false, true}};
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "g_fAlpha " << c.alpha << (c.transparentColours ? ", colours of alpha 0" : ""));
    scene->SetFloat("g_fAlpha", c.alpha);
    if (c.transparentColours) {
      const float colour[4] = {0.3f, 0.3f, 0.3f, 0};
      scene->SetFloatArray("g_vAmbientColor", colour, 4);
      scene->SetFloatArray("g_vDiffuseColor", colour, 4);
    }
    Device().Clear(gfx::kClearTarget, 0, 1.0f);
    DrawObject("RenderSceneOnePass");
    if (c.grey) {
      ExpectPixels(kWholeTarget, [](const PixelCoords&) { return Colour{0.5f, 0.5f, 0.5f, 0.5f}; });
      continue;
    }
    ExpectPixels(kWholeTarget, LitColour);
    const std::vector<uint8_t> rgba = Read();
    for (size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 255) << "alpha of pixel " << i / 4;
    // The normal is the same everywhere, so only the specular term varies:
    // the highlight must be on screen for the comparison to weigh it.
    uint8_t darkest = 255, brightest = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
      darkest = std::min(darkest, rgba[i]);
      brightest = std::max(brightest, rgba[i]);
    }
    EXPECT_GT(brightest - darkest, 50) << "no highlight";
  }
}

struct PassCase {
  uint32_t pass;
  const char* what;
  Colour (*expected)(const PixelCoords&);
};

TEST_F(SceneProgramTest, MultiplePassesWriteNormalPositionAndVelocity) {
  // Last frame's projection divided everything by 1.25: a velocity that
  // grows away from the centre, and that needs each position divided by its
  // own w.
  float last[16];
  std::copy(std::begin(kModelView), std::end(kModelView), last);
  last[15] = 1.25f;
  scene->SetMatrix("g_mModelViewProj", kModelView);
  scene->SetMatrix("g_mModelViewProjLast", last);
  // Negative, so the stored depth is positive and survives the 8-bit target.
  scene->SetFloat("g_fFocalPlaneLength", -2.0f);
  const PassCase cases[] = {
      {0, "colour", LitColour},
      {1, "normal",
       [](const PixelCoords&) {
         const V3 n = Normalized(kViewNormal);
         return Colour{n.x, n.y, n.z, 1};
       }},
      {2, "position",
       [](const PixelCoords& p) {
         const V3 v = ViewPosition(p);
         return Colour{v.x, v.y, v.z / 2, 1};
       }},
      {3, "velocity",
       [](const PixelCoords& p) {
         const V3 v = ViewPosition(p);
         return Colour{(v.x - v.x / 1.25f) * 0.5f, (v.y - v.y / 1.25f) * 0.5f, 1, 1};
       }},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.what);
    Device().Clear(gfx::kClearTarget, 0, 1.0f);
    DrawObject("RenderSceneMultiPasses", c.pass);
    ExpectPixels(kWholeTarget, c.expected);
  }
}

TEST_F(SceneProgramTest, NoLightCopiesItsTextureOverAnyDepth) {
  const gfx::ImageData image = gfxtest::PatternImage(kBackBufferWidth, kBackBufferHeight, 31);
  std::shared_ptr<gfx::Texture> source = AsRenderTarget(image);
  scene->SetTexture("g_txScene", source);
  ASSERT_TRUE(scene->SetTechnique("RenderNoLight"));
  Device().Clear(gfx::kClearTarget | gfx::kClearDepth, 0, 0.0f);
  Device().SetRenderState(gfx::RenderState::ZEnable, true);
  DrawPostQuad(*scene, kWholeTarget);
  Device().SetRenderState(gfx::RenderState::ZEnable, false);
  EXPECT_EQ(Read(), image.rgba);
}

}  // namespace
}  // namespace shadertest
