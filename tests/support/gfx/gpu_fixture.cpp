/*
 * Gives GPU tests a headless device in a known state, with helpers to draw on it and read the
 * result back. Devices are costly enough to share, so SharedFor keeps one per clip path and
 * GpuTest::SetUp resets it before each test. Drawing helpers on the fixture set a layout and
 * technique and end up in DrawEveryPass. Read then fetches the back buffer, and Pixel picks one
 * colour out of it.
 */
#include "tests/support/gfx/gpu_fixture.h"

#include <map>
#include <string>

namespace gfxtest {

namespace {

struct Shared {
  std::unique_ptr<gfx::Device> device;
  std::shared_ptr<gfx::Surface> backBuffer;
};

// The device is made on first use and kept for the rest of the process. If creation fails the
// pointer stays null, so the next test on that path tries again and reports its own failure.
// References into a std::map stay valid when the other path's entry is added.
Shared& SharedFor(ClipPath path) {
  static std::map<ClipPath, Shared> devices;
  Shared& shared = devices[path];
  if (!shared.device) {
    std::string error;
    shared.device = MakeHeadlessDevice(kBackBufferWidth, kBackBufferHeight, path, &error);
    if (!shared.device) ADD_FAILURE() << "no headless device: " << error;
    if (shared.device) shared.backBuffer = shared.device->GetRenderTarget(0);
  }
  return shared;
}

}  // namespace

// Reorders RGBA bytes into a 0xAARRGGBB number: the bytes 10 20 30 FF in hex give 0xFF102030. With
// a width of 4, pixel (2, 1) starts at (1 * 4 + 2) * 4 = 24.
uint32_t PixelAt(std::span<const uint8_t> rgba, uint32_t width, uint32_t x, uint32_t y) {
  const size_t i = (size_t{y} * width + x) * 4;
  return uint32_t{rgba[i + 3]} << 24 | uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 | rgba[i + 2];
}

std::shared_ptr<gfx::Effect> CompileOrFail(gfx::Device& device, std::string_view source) {
  std::shared_ptr<gfx::Effect> effect = device.CreateEffect(source, "test.fx");
  // This records a failure without stopping, so the caller still receives the null pointer.
  EXPECT_NE(effect, nullptr) << "the effect did not compile";
  return effect;
}

void DrawEveryPass(gfx::Device& device, gfx::Effect& effect, gfx::PrimitiveType type, uint32_t primitives,
                   const void* vertices, uint32_t stride) {
  uint32_t passes = 0;
  // A failed ASSERT returns from this helper only; the calling test carries on unless it checks
  // for failures itself.
  ASSERT_TRUE(effect.Begin(&passes));
  for (uint32_t p = 0; p < passes; ++p) {
    effect.BeginPass(p);
    device.DrawPrimitiveUP(type, primitives, vertices, stride);
    effect.EndPass();
  }
  effect.End();
}

void DrawCopy(gfx::Device& device, gfx::Effect& copy, const std::shared_ptr<gfx::VertexDeclaration>& quadLayout,
              const std::shared_ptr<gfx::Texture>& source, float x0, float y0, float x1, float y1, float u0,
              float v0, float u1, float v1) {
  // Corners run in strip order, left to right along y0 and then along y1, so four vertices make
  // two triangles. The texture coordinates are given twice because the vertex has two sets of
  // them.
  const QuadVertex quad[4] = {{x0, y0, 0.5f, 1, u0, v0, u0, v0},
                              {x1, y0, 0.5f, 1, u1, v0, u1, v0},
                              {x0, y1, 0.5f, 1, u0, v1, u0, v1},
                              {x1, y1, 0.5f, 1, u1, v1, u1, v1}};
  device.SetVertexDeclaration(quadLayout);
  ASSERT_TRUE(copy.SetTechnique("PostProcess"));
  ASSERT_TRUE(copy.SetTexture("g_txSrcColor", source));
  DrawEveryPass(device, copy, gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof(QuadVertex));
}

void GpuTest::SetUp() {
  Shared& shared = SharedFor(Path());
  ASSERT_NE(shared.device, nullptr);
  device = shared.device.get();
  // The other clip path's device may have been drawn with last.
  device->MakeCurrent();
  backBuffer = shared.backBuffer;
  using gfx::RenderState;
  // States and targets set by an earlier test survive on the shared device. The back buffer has to
  // be bound before the Clear below, which acts on the current target.
  device->SetRenderTarget(0, backBuffer);
  device->SetForceAllStates(false);
  device->SetRenderState(RenderState::ZEnable, false);
  device->SetRenderState(RenderState::ZWriteEnable, true);
  device->SetRenderState(RenderState::AlphaBlendEnable, false);
  device->SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
  device->SetRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
  device->SetRenderState(RenderState::AlphaTestEnable, false);
  device->SetRenderState(RenderState::AlphaRef, 1u);
  device->SetRenderState(RenderState::AlphaFunc, gfx::Compare::GreaterEqual);
  device->SetRenderState(RenderState::CullMode, gfx::Cull::None);
  device->SetRenderState(RenderState::FillMode, gfx::Fill::Solid);
  device->Clear(gfx::kClearTarget | gfx::kClearDepth, 0x00000000, 1.0f);
  screenLayout = device->CreateVertexDeclaration(kPosTColElements);
  quadLayout = device->CreateVertexDeclaration(kQuadElements);
  flat = Compile(kFlatEffect);
  copy = Compile(kCopyEffect);
}

std::shared_ptr<gfx::Effect> GpuTest::Compile(std::string_view source) { return CompileOrFail(*device, source); }

std::vector<uint8_t> GpuTest::Read() {
  std::vector<uint8_t> rgba(size_t{device->BackBufferWidth()} * device->BackBufferHeight() * 4);
  EXPECT_TRUE(device->ReadBackBuffer(rgba.data()));
  return rgba;
}

uint32_t GpuTest::Pixel(const std::vector<uint8_t>& rgba, uint32_t x, uint32_t y) {
  return PixelAt(rgba, kBackBufferWidth, x, y);
}

void GpuTest::DrawScreen(gfx::Effect& effect, const char* technique, gfx::PrimitiveType type,
                         const std::vector<VertexPosTCol>& vertices) {
  device->SetVertexDeclaration(screenLayout);
  ASSERT_TRUE(effect.SetTechnique(technique));
  const auto count = static_cast<uint32_t>(vertices.size());
  // Anything but a list is counted as a strip, where each vertex after the second adds a triangle:
  // 4 vertices give 2. The subtraction is unsigned, so at least 2 vertices are needed.
  const uint32_t primitives = type == gfx::PrimitiveType::TriangleList ? count / 3 : count - 2;
  DrawEveryPass(*device, effect, type, primitives, vertices.data(), sizeof(VertexPosTCol));
}

void GpuTest::DrawRect(float x0, float y0, float x1, float y1, uint32_t colour) {
  DrawScreen(*flat, "Flat", gfx::PrimitiveType::TriangleStrip,
             {{x0, y0, 0, 1, colour}, {x1, y0, 0, 1, colour}, {x0, y1, 0, 1, colour}, {x1, y1, 0, 1, colour}});
}

void GpuTest::CopyToCurrentTarget(const std::shared_ptr<gfx::Texture>& source, uint32_t width, uint32_t height) {
  // The half-pixel shift suits a convention with pixel centres at whole coordinates. For a width
  // of 4 the quad spans -0.5 to 3.5, so pixel 0 samples u = 0.5 / 4 = 0.125, the centre of the
  // first of four texels.
  DrawTextured(source, -0.5f, -0.5f, static_cast<float>(width) - 0.5f, static_cast<float>(height) - 0.5f, 0, 0, 1, 1);
}

void GpuTest::DrawTextured(const std::shared_ptr<gfx::Texture>& source, float x0, float y0, float x1, float y1,
                           float u0, float v0, float u1, float v1) {
  DrawCopy(*device, *copy, quadLayout, source, x0, y0, x1, y1, u0, v0, u1, v1);
}

std::string PathName(const ::testing::TestParamInfo<ClipPath>& info) {
  // GoogleTest accepts only letters, digits and underscores in these names.
  return info.param == ClipPath::ClipControl ? "ClipControl" : "Emulated";
}

gfx::ImageData PatternImage(uint32_t width, uint32_t height, uint32_t seed) {
  gfx::ImageData image = SizedImage(width, height);
  uint32_t state = seed;
  for (size_t i = 0; i < image.rgba.size(); ++i) {
    // A linear congruential generator that wraps at 32 bits, so the same seed and size give the
    // same image on any platform. The byte comes from bits 16 to 23, since the lowest bits of such
    // a generator repeat after a few steps.
    state = state * 214013u + 2531011u;
    image.rgba[i] = static_cast<uint8_t>(state >> 16);
    // Every fourth byte is alpha, and it is kept above zero so that no pixel is fully transparent.
    if (i % 4 == 3 && image.rgba[i] == 0) image.rgba[i] = 1;
  }
  return image;
}

}  // namespace gfxtest
