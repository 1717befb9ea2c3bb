// What one composed frame costs on this machine's GPU (llvmpipe here): the
// sequencer's frame (off-screen picture, RGB split onto the back buffer),
// with and without a scene that runs the bloom chain, and the bloom step by
// step. Every iteration ends by reading the back buffer back, which waits
// for the GPU; ReadBack alone gives that share. Set LP_NUM_THREADS to
// choose llvmpipe's rasterizer threads.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "app/display.h"
#include "core/demo.h"
#include "core/effect_class.h"
#include "core/frame_clock.h"
#include "data/resource_ids.h"
#include "render/draw2d.h"
#include "render/post_chain.h"
#include "render/scene_targets.h"

namespace {

// A display of the mode's size with the renderer, for one benchmark run.
class Display {
 public:
  Display(int64_t width, int64_t height) {
    DisplaySettings settings;
    settings.width = static_cast<float>(width);
    settings.height = static_cast<float>(height);
    started = DisplayStartUpHeadless(settings);
    if (started) InitRenderer();
  }
  ~Display() {
    ShutdownRenderer();
    DisplayTeardown();
  }
  bool Started() const { return started; }
  // Waits for the GPU, as a capture's readback does.
  void Finish() {
    DevicePresent();
    DeviceReadBackBuffer(pixels);
  }

 private:
  bool started = false;
  std::vector<uint8_t> pixels;
};

// The sequencer without the registered effects (no loading screen).
std::unique_ptr<CDemo> MakeBareDemo() {
  CEffectClass* saved = CEffectClass::registryHead;
  CEffectClass::registryHead = nullptr;
  auto demo = std::make_unique<CDemo>();
  CEffectClass::registryHead = saved;
  return demo;
}

// The bloom programs in the order of the showcase's chain.
struct Bloom {
  std::array<std::shared_ptr<gfx::Effect>, 5> programs = {
      LoadShaderProgram(ShaderId::PPColorDownFilter4, "Data\\PP_ColorDownFilter4.fx"), LoadShaderProgram(ShaderId::PPColorBrightPass, "Data\\PP_ColorBrightPass.fx"),
      LoadShaderProgram(ShaderId::PPColorBlurV, "Data\\PP_ColorBlurV.fx"), LoadShaderProgram(ShaderId::PPColorBlurH, "Data\\PP_ColorBlurH.fx"),
      LoadShaderProgram(ShaderId::PPColorUpFilter4, "Data\\PP_ColorUpFilter4.fx")};
  bool Complete() const {
    for (const auto& p : programs)
      if (!p) return false;
    return GetRendererState().sceneShader != nullptr;
  }
};

// The showcase's frame without its meshes: a captured scene (a few flat
// shapes), the whole bloom, then the sharp picture laid over it.
void DrawBloomedScene(const Bloom& bloom, size_t steps) {
  BeginSceneCapture(0x00FFFFFF, SceneCapture::ColourOnly);
  SelectSceneTarget(0);
  DrawQuad({300, 200}, {300, 300}, 0xFFFFFFFF);
  DrawQuad({700, 250}, {200, 200}, 0xFF40C0FF);
  EndSceneCapture();
  ResetPostChain();
  for (size_t i = 0; i < steps; ++i) ApplyPostEffect(bloom.programs[i].get());
  PresentPostResult();
  DrawTexturedQuad(GetSceneColourTarget(), {-64, -64}, {VirtualWidth + 64, VirtualHeight + 64}, 0xFFFFFFFF);
}

class BloomScene : public CEffect {
 public:
  explicit BloomScene(const Bloom& programs) : bloom(programs) { SetDuration(1e9f); }
  void Render() override { DrawBloomedScene(bloom, bloom.programs.size()); }

 private:
  const Bloom& bloom;
};

void SetSizeCounters(benchmark::State& state) {
  state.counters["width"] = static_cast<double>(state.range(0));
  state.counters["height"] = static_cast<double>(state.range(1));
}

void ReadBack(benchmark::State& state) {
  Display display(state.range(0), state.range(1));
  if (!display.Started()) return state.SkipWithError("no headless display");
  for (auto _ : state) display.Finish();
  SetSizeCounters(state);
}

void ComposedFrame(benchmark::State& state) {
  Display display(state.range(0), state.range(1));
  if (!display.Started()) return state.SkipWithError("no headless display");
  std::unique_ptr<CDemo> demo = MakeBareDemo();
  frameDelta = 1.0f / 60.0f;
  for (auto _ : state) {
    demo->RunFrame();
    display.Finish();
  }
  SetSizeCounters(state);
}

void ComposedFrameWithBloom(benchmark::State& state) {
  Display display(state.range(0), state.range(1));
  if (!display.Started()) return state.SkipWithError("no headless display");
  Bloom bloom;
  if (!bloom.Complete()) return state.SkipWithError("a bloom program or Scene.fx is missing");
  std::unique_ptr<CDemo> demo = MakeBareDemo();
  demo->AddEffect(new BloomScene(bloom));
  frameDelta = 1.0f / 60.0f;
  for (auto _ : state) {
    demo->RunFrame();
    display.Finish();
  }
  SetSizeCounters(state);
}

// The capture, the first `steps` bloom programs and the presentation, on
// the back buffer: consecutive step counts differ by one program's cost.
void BloomSteps(benchmark::State& state) {
  Display display(state.range(0), state.range(1));
  if (!display.Started()) return state.SkipWithError("no headless display");
  Bloom bloom;
  if (!bloom.Complete()) return state.SkipWithError("a bloom program or Scene.fx is missing");
  const auto steps = static_cast<size_t>(state.range(2));
  for (auto _ : state) {
    DeviceBeginScene();
    DrawBloomedScene(bloom, steps);
    DeviceEndScene();
    display.Finish();
  }
  SetSizeCounters(state);
  state.counters["steps"] = static_cast<double>(steps);
}

// The pieces the composed frame is made of, one full-screen operation each:
// 0 a colour clear of a target, 1 a one-tap copy (the 2D program stretched
// over the screen), 2 the RGB split (three taps), 3 ten colour clears.
void FullScreenPiece(benchmark::State& state) {
  Display display(state.range(0), state.range(1));
  if (!display.Started()) return state.SkipWithError("no headless display");
  std::unique_ptr<CDemo> demo = MakeBareDemo();
  const int64_t piece = state.range(2);
  for (auto _ : state) {
    DeviceBeginScene();
    for (int i = 0; i < (piece == 0 ? 1 : piece == 3 ? 10 : 0); ++i) DeviceClearColor(0x00FFFFFF);
    if (piece == 1) DrawTexturedQuad(demo->composer->picture.get(), {0, 0}, {VirtualWidth, VirtualHeight}, 0xFFFFFFFF);
    if (piece == 2) DrawPostProcessQuad(demo->composer->pass.get(), demo->composer->picture.get(), {-1, -1},
                                        {viewWidth, viewHeight});
    DeviceEndScene();
    display.Finish();
  }
  SetSizeCounters(state);
  state.counters["piece"] = static_cast<double>(piece);
}

void Sizes(benchmark::internal::Benchmark* b) { b->Args({1280, 720})->Args({1920, 1080}); }

void SizesAndPieces(benchmark::internal::Benchmark* b) {
  for (int64_t piece = 0; piece <= 3; ++piece) b->Args({1280, 720, piece})->Args({1920, 1080, piece});
}

void SizesAndSteps(benchmark::internal::Benchmark* b) {
  for (int64_t steps = 0; steps <= 5; ++steps) b->Args({1280, 720, steps})->Args({1920, 1080, steps});
}

BENCHMARK(ReadBack)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FullScreenPiece)->Apply(SizesAndPieces)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ComposedFrame)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ComposedFrameWithBloom)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BloomSteps)->Apply(SizesAndSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
