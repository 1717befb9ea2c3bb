// Letters of the installed face drawn the scroller's way: through the
// bending text program, seen from (0, 0, 30) with clockwise culling. Each
// letter shows its lit front and the "O" its open hole. KV_FRAMES_DIR keeps
// the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/formats/png_encoder.h"
#include "platform/text/glyph_meshes.h"
#include "render/math.h"
#include "tests/support/gfx/gpu_fixture.h"
#include "tests/support/shaders/data_files.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 180;
constexpr float kGlyphScale = 20;
constexpr uint32_t kBackground = 0xFF303040;
constexpr text::GlyphShape kShape{0.001f, 0.4f};
constexpr Vector3 kEye{0, 0, 30};
constexpr float kLineY = -12;

struct Pixel {
  float x, y;
};

// Where the text program puts a point of a letter whose pen sits at penX:
// the same bend, then the camera.
Pixel ScreenOf(float emX, float emY, float penX, const Matrix4& viewProjection) {
  float x = emX * kGlyphScale + penX, y = emY * kGlyphScale + kLineY, z = 0;
  y += std::sin(x / 16) * 8;
  z += std::sin(x / 256 * 3.141592f) * 128 - 128;
  x -= 128;
  const float* m = viewProjection.Data();  // row vectors
  const float cx = x * m[0] + y * m[4] + z * m[8] + m[12];
  const float cy = x * m[1] + y * m[5] + z * m[9] + m[13];
  const float cw = x * m[3] + y * m[7] + z * m[11] + m[15];
  return {(cx / cw + 1) / 2 * kWidth, (1 - cy / cw) / 2 * kHeight};
}

uint32_t At(const std::vector<uint8_t>& rgba, Pixel p) {
  return gfxtest::PixelAt(rgba, kWidth, static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
}

// The lit front: ambient plus diffuse times the light's share along +z.
uint32_t FrontColour() {
  const float d = 0.5f / std::sqrt(0.25f * 0.25f * 2 + 0.25f);
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::min(v, 1.0f) * 255)); };
  return 0xFF000000 | byte(0.2f + 0.8f * d) << 16 | byte(0.2f + 0.2f * d) << 8 | byte(0.2f);
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 3) return false;
  return true;
}

// The centre of the largest front triangle: surely inside the letter.
std::array<float, 2> InsidePoint(const gfx::MeshData& m) {
  double best = -1;
  std::array<float, 2> point{};
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    if (a.normal[2] < 0.99f) continue;
    const double area = (b.position[0] - a.position[0]) * (c.position[1] - a.position[1]) -
                        (b.position[1] - a.position[1]) * (c.position[0] - a.position[0]);
    if (area > best) {
      best = area;
      point = {(a.position[0] + b.position[0] + c.position[0]) / 3, (a.position[1] + b.position[1] + c.position[1]) / 3};
    }
  }
  return point;
}

TEST(GlyphDrawing, LettersShowTheirLitFrontsAndHolesThroughTheTextProgram) {
  const std::optional<text::FontFace> face = text::FindLetterFace();
  if (!face) GTEST_SKIP() << "no face of the letter list is installed";
  std::string error;
  std::unique_ptr<gfx::Device> device =
      gfxtest::MakeHeadlessDevice(kWidth, kHeight, gfxtest::ClipPath::ClipControl, &error);
  ASSERT_NE(device, nullptr) << error;
  std::shared_ptr<gfx::Effect> program = shadertest::LoadDataEffect(*device, "Text.fx");
  ASSERT_NE(program, nullptr);

  const std::string line = "vane O8g&";
  const size_t o = line.find('O');
  const std::vector<text::GlyphMesh> glyphs = text::BuildGlyphMeshes(*face, line, kShape);
  ASSERT_EQ(glyphs.size(), line.size());

  const Matrix4 view = Matrix4::MakeLookAt(kEye, {0, 0, 0}, {0, 1, 0});
  const Matrix4 projection = Matrix4::MakePerspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, 2000);
  Matrix4 viewProjection = view;
  viewProjection.Multiply(projection);

  device->Clear(gfx::kClearTarget | gfx::kClearDepth, kBackground, 1);
  ASSERT_TRUE(device->BeginScene());
  device->SetRenderState(gfx::RenderState::ZEnable, 1u);
  device->SetRenderState(gfx::RenderState::ZWriteEnable, 1u);
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::CW);
  program->SetFloat("g_fFocalPlaneLength", 2000 - 0.1f);
  program->SetMatrix("g_mProj", projection);
  program->SetMatrix("g_mView", view);
  ASSERT_TRUE(program->SetTechnique("RenderSceneThreePasses"));

  // The "O" stands in the flat middle of the bend, straight ahead, so the
  // camera looks through its hole; the line is lowered by the wave's height
  // there so that whole letters show.
  float penX = 128 - glyphs[o].advance * kGlyphScale / 2;
  for (size_t i = 0; i < o; ++i) penX -= glyphs[i].advance * kGlyphScale;
  std::vector<float> pens;
  for (const text::GlyphMesh& glyph : glyphs) {
    pens.push_back(penX);
    penX += glyph.advance * kGlyphScale;
    // The space has no faces, and the device makes no mesh of none.
    if (glyph.mesh.indices.empty()) continue;
    std::shared_ptr<gfx::Mesh> mesh = device->CreateMesh(glyph.mesh);
    ASSERT_NE(mesh, nullptr);
    Matrix4 model = Matrix4::MakeScaling(kGlyphScale, kGlyphScale, kGlyphScale);
    model.SetTranslation({pens.back(), kLineY, 0});
    Matrix4 modelView = model;
    modelView.Multiply(view);
    program->SetMatrix("g_mModel", model);
    program->SetMatrix("g_mModelView", modelView);
    uint32_t passes = 0;
    ASSERT_TRUE(program->Begin(&passes));
    program->BeginPass(0);
    mesh->DrawSubset(0);
    program->EndPass();
    program->End();
  }
  device->EndScene();
  std::vector<uint8_t> rgba(size_t{kWidth} * kHeight * 4);
  ASSERT_TRUE(device->ReadBackBuffer(rgba.data()));
  if (const char* folder = std::getenv("KV_FRAMES_DIR")) {
    std::filesystem::create_directories(folder);
    formats::WritePngFile(std::string(folder) + "/glyphs.png", rgba.data(), kWidth, kHeight, formats::PngChannels::Rgba);
  }

  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (glyphs[i].mesh.indices.empty()) continue;
    SCOPED_TRACE(line.substr(i, 1));
    const auto inside = InsidePoint(glyphs[i].mesh);
    // A pixel either way: thin strokes seen aslant are a few pixels wide.
    const Pixel p = ScreenOf(inside[0], inside[1], pens[i], viewProjection);
    bool front = false;
    for (const float dx : {-1.0f, 0.0f, 1.0f})
      for (const float dy : {-1.0f, 0.0f, 1.0f}) front = front || Near(At(rgba, {p.x + dx, p.y + dy}), FrontColour());
    EXPECT_TRUE(front) << std::hex << At(rgba, p) << " for " << FrontColour();
  }
  // The middle of the "O" between its strokes.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const auto& v : glyphs[o].mesh.vertices) {
    x0 = std::min(x0, v.position[0]), x1 = std::max(x1, v.position[0]);
    y0 = std::min(y0, v.position[1]), y1 = std::max(y1, v.position[1]);
  }
  EXPECT_EQ(At(rgba, ScreenOf((x0 + x1) / 2, (y0 + y1) / 2, pens[o], viewProjection)), kBackground);
}

}  // namespace
