// CPU cost of the device's draw paths on a headless context: a small draw
// from caller memory with a state change between draws (what every 2D
// rectangle costs), and full-screen passes at two picture sizes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/gfx/test_drawing.h"

namespace {


std::unique_ptr<gfx::Device> MakeDevice(uint32_t width, uint32_t height, benchmark::State& state) {
  std::string error;
  std::unique_ptr<gfx::Device> device =
      gfxtest::MakeHeadlessDevice(width, height, gfxtest::ClipPath::ClipControl, &error);
  if (!device) state.SkipWithError(error.c_str());
  return device;
}

// Inside one pass: a state set and a 4-vertex strip per iteration. Arg 0:
// the blend state toggles every draw (the driver's cost of a real change);
// 1: the same value every time (the cache skips it); 2: the same value with
// every state forced, as the debug switch does.
void BM_DrawFromMemoryWithStateChange(benchmark::State& state) {
  const int64_t mode = state.range(0);
  std::unique_ptr<gfx::Device> device = MakeDevice(1280, 720, state);
  if (!device) return;
  std::shared_ptr<gfx::Effect> flat = device->CreateEffect(gfxtest::kFlatEffect, "flat.fx");
  device->SetVertexDeclaration(device->CreateVertexDeclaration(kPosTColElements));
  flat->SetTechnique("Flat");
  uint32_t passes = 0;
  flat->Begin(&passes);
  flat->BeginPass(0);
  const VertexPosTCol quad[4] = {{10, 10, 0, 1, 0x80FF0000}, {14, 10, 0, 1, 0x80FF0000}, {10, 14, 0, 1, 0x80FF0000},
                          {14, 14, 0, 1, 0x80FF0000}};
  device->SetForceAllStates(mode == 2);
  bool blend = false;
  for (auto _ : state) {
    if (mode == 0) blend = !blend;
    device->SetRenderState(gfx::RenderState::AlphaBlendEnable, blend);
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof(VertexPosTCol));
  }
  flat->EndPass();
  flat->End();
  std::vector<uint8_t> pixels(size_t{1280} * 720 * 4);
  device->ReadBackBuffer(pixels.data());
}
BENCHMARK(BM_DrawFromMemoryWithStateChange)->Arg(0)->Arg(1)->Arg(2);

// What a 2D rectangle costs in all: its three states, the technique, a
// matrix, Begin, BeginPass, the draw, EndPass, End.
void BM_DrawRectangleThroughAnEffect(benchmark::State& state) {
  std::unique_ptr<gfx::Device> device = MakeDevice(1280, 720, state);
  if (!device) return;
  std::shared_ptr<gfx::Effect> effect = device->CreateEffect(R"(
uniform mat4 g_OrthogonalMatrix;
vertex V(in vec4 p : POSITION, in vec4 c : COLOR0, out vec4 o : POSITION, out vec4 oc : COLOR0) {
  o = g_OrthogonalMatrix * p; oc = c;
}
pixel P(in vec4 c : COLOR0, out vec4 r : COLOR0) { r = c; }
technique PosCol2D { pass Single_Pass { vertex = V; pixel = P; } }
)", "2d.fx");
  std::shared_ptr<gfx::VertexDeclaration> layout = device->CreateVertexDeclaration(kPosTColElements);
  const float ortho[16] = {2.0f / 1280, 0, 0, 0, 0, -2.0f / 720, 0, 0, 0, 0, -0.001f, 0, -1, 1, 0, 1};
  const VertexPosTCol quad[4] = {{10, 10, 0, 1, 0xFFFF0000}, {14, 10, 0, 1, 0xFFFF0000}, {10, 14, 0, 1, 0xFFFF0000},
                          {14, 14, 0, 1, 0xFFFF0000}};
  for (auto _ : state) {
    device->SetVertexDeclaration(layout);
    device->SetRenderState(gfx::RenderState::ZWriteEnable, false);
    device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
    device->SetRenderState(gfx::RenderState::AlphaBlendEnable, true);
    effect->SetTechnique("PosCol2D");
    effect->SetMatrix("g_OrthogonalMatrix", ortho);
    uint32_t passes = 0;
    effect->Begin(&passes);
    effect->BeginPass(0);
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof(VertexPosTCol));
    effect->EndPass();
    effect->End();
  }
  std::vector<uint8_t> pixels(size_t{1280} * 720 * 4);
  device->ReadBackBuffer(pixels.data());
}
BENCHMARK(BM_DrawRectangleThroughAnEffect);

// Eight full-screen texture copies, then one readback to wait for them.
// Subtract BM_ReadBack of the same size and divide by eight for one pass.
void BM_FullScreenPasses(benchmark::State& state) {
  const auto width = static_cast<uint32_t>(state.range(0));
  const auto height = static_cast<uint32_t>(state.range(1));
  std::unique_ptr<gfx::Device> device = MakeDevice(width, height, state);
  if (!device) return;
  std::shared_ptr<gfx::Effect> copy = device->CreateEffect(gfxtest::kCopyEffect, "copy.fx");
  std::shared_ptr<gfx::Texture> source = device->CreateRenderTarget(width, height, gfx::PixelFormat::A8R8G8B8);
  device->SetRenderState(gfx::RenderState::ZEnable, false);
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::None);
  device->SetVertexDeclaration(device->CreateVertexDeclaration(kQuadElements));
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const QuadVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0, 0, 0, 0}, {w - 0.5f, -0.5f, 0.5f, 1, 1, 0, 1, 0},
                              {-0.5f, h - 0.5f, 0.5f, 1, 0, 1, 0, 1}, {w - 0.5f, h - 0.5f, 0.5f, 1, 1, 1, 1, 1}};
  copy->SetTechnique("PostProcess");
  copy->SetTexture("g_txSrcColor", source);
  std::vector<uint8_t> pixels(size_t{width} * height * 4);
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) {
      uint32_t passes = 0;
      copy->Begin(&passes);
      copy->BeginPass(0);
      device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, quad, sizeof(QuadVertex));
      copy->EndPass();
      copy->End();
    }
    device->ReadBackBuffer(pixels.data());
  }
}
BENCHMARK(BM_FullScreenPasses)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_ReadBack(benchmark::State& state) {
  const auto width = static_cast<uint32_t>(state.range(0));
  const auto height = static_cast<uint32_t>(state.range(1));
  std::unique_ptr<gfx::Device> device = MakeDevice(width, height, state);
  if (!device) return;
  std::vector<uint8_t> pixels(size_t{width} * height * 4);
  for (auto _ : state) device->ReadBackBuffer(pixels.data());
}
BENCHMARK(BM_ReadBack)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
