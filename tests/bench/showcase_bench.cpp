// What a frame of the 3D showcase costs on this machine's GPU (llvmpipe
// here): the sequencer's frame with the showcase and four objects on screen,
// and the same frame taken apart by difference: without the showcase, with
// it but no objects (the capture clears, the bloom, the presentation and the
// final quad), with the objects (the solid sweep), with the wireframe sweep
// too; and each pass of the showcase's own on its own (ShowcasePass), over
// the picture of that frame. Every iteration ends by reading the back buffer
// back, which waits for the GPU; ReadBackOnly gives that share. The CPU
// column is the whole process's, the rasterizer's threads included: the
// work a frame costs, which a busy machine stretches less than the wall time.
//
// The assets load once per process on the display of one size, so run one
// size at a time:
//   showcase_bench --benchmark_filter=/1280/720
//   showcase_bench --benchmark_filter=/1920/1080
// Set LP_NUM_THREADS to choose llvmpipe's rasterizer threads.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "assets/assets.h"
#include "core/demo.h"
#include "render/device_context.h"
#include "render/draw2d.h"
#include "render/post_chain.h"
#include "render/scene_targets.h"
#include "effects/logo_3d.h"
#include "tests/support/effects/showcase_scene.h"

namespace {

using showcasetest::ShowcaseScene;

// Four kinds the strip shows often, from the heaviest mesh (the chip,
// 6574 triangles) to a light one, in the four quarters of the view.
constexpr int32_t kKinds[] = {6, 7, 10, 11};
const Vector3 kPlaces[] = {{-3.0f, 1.3f, 0.0f}, {3.0f, 1.3f, 0.0f}, {-3.0f, -1.3f, 0.0f}, {3.0f, -1.3f, 0.0f}};

enum Variant : int64_t { ReadBackOnly, WithoutShowcase, NoObjects, FourObjects, FourObjectsInWireframe };

ShowcaseScene* SceneFor(benchmark::State& state) {
  std::string error;
  ShowcaseScene* scene =
      ShowcaseScene::Get(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)), &error);
  if (!scene) state.SkipWithError(error.c_str());
  return scene;
}

void ShowcaseFrame(benchmark::State& state) {
  ShowcaseScene* scene = SceneFor(state);
  if (!scene) return;
  const auto variant = static_cast<Variant>(state.range(2));
  scene->Reset();
  // Mid-life: tilted and turned.
  for (int i = 0; i < 4 && variant >= FourObjects; ++i) AddLogoObject(kKinds[i], kPlaces[i]);
  for (LogoObject& object : logoObjects) object.life = 3.5f;
  if (variant == FourObjectsInWireframe) {
    SetWireframeOverlay(true);
    scene->PlayMusicAt(0.3);
  }
  if (variant == WithoutShowcase) {
    CEffect* showcase = &scene->Showcase();
    scene->Demo().active.remove(showcase);
    delete showcase;
  }
  for (auto _ : state) {
    // No time passes, so the objects stay as they are.
    if (variant != ReadBackOnly) scene->Frame(0.0f);
    benchmark::DoNotOptimize(scene->ReadBackBuffer());
  }
  state.counters["width"] = static_cast<double>(state.range(0));
  state.counters["height"] = static_cast<double>(state.range(1));
  state.counters["variant"] = static_cast<double>(variant);
  scene->Reset();
}

// The passes that are not the objects' sweeps (those are the differences of
// ShowcaseFrame): the scene capture's clear, the bloom's five steps (the
// last, the enlargement, is left to the presentation and costs nothing of
// its own), the presentation of the bloom, the sharp picture laid over it.
enum Pass : int64_t { SceneClears, DownFilter, BrightPass, BlurV, BlurH, UpFilter, Present, FinalQuad };

constexpr ShaderId kBloom[] = {ShaderId::PPColorDownFilter4, ShaderId::PPColorBrightPass, ShaderId::PPColorBlurV,
                               ShaderId::PPColorBlurH, ShaderId::PPColorUpFilter4};

void ShowcasePass(benchmark::State& state) {
  ShowcaseScene* scene = SceneFor(state);
  if (!scene) return;
  const auto pass = static_cast<Pass>(state.range(2));
  scene->Reset();
  for (int i = 0; i < 4; ++i) AddLogoObject(kKinds[i], kPlaces[i]);
  for (LogoObject& object : logoObjects) object.life = 3.5f;
  const bool inChain = pass >= DownFilter && pass <= Present;
  const std::shared_ptr<gfx::Surface> backBuffer = GetDevice()->GetRenderTarget(0);
  for (auto _ : state) {
    // Untimed: a whole frame leaves the objects' picture in the scene
    // target, then the chain runs up to the pass measured.
    state.PauseTiming();
    scene->Frame(0.0f);
    DeviceBeginScene();
    // Onto the sequencer's picture, as in a frame.
    DeviceSetRenderTarget(scene->Demo().composer->picture.get());
    if (inChain) {
      ResetPostChain();
      for (int64_t step = DownFilter; step < pass; ++step) ApplyPostEffect(GetShader(kBloom[step - DownFilter]));
    }
    benchmark::DoNotOptimize(scene->ReadBackBuffer());
    state.ResumeTiming();
    switch (pass) {
      case SceneClears:
        BeginSceneCapture(0x00FFFFFF, SceneCapture::ColourOnly);
        EndSceneCapture();
        break;
      case Present:
        PresentPostResult();
        break;
      case FinalQuad:
        // As the showcase lays it: 64 units past the top and left edges.
        DrawTexturedQuad(GetSceneColourTarget(), Vector2(-64.0f, -64.0f), Vector2(1344.0f, 784.0f), 0xFFFFFFFFu);
        break;
      default:
        ApplyPostEffect(GetShader(kBloom[pass - DownFilter]));
        break;
    }
    benchmark::DoNotOptimize(scene->ReadBackBuffer());
    state.PauseTiming();
    if (inChain && pass != Present) PresentPostResult();
    GetDevice()->SetRenderTarget(0, backBuffer);
    DeviceEndScene();
    state.ResumeTiming();
  }
  state.counters["pass"] = static_cast<double>(pass);
  scene->Reset();
}

void Sizes(benchmark::internal::Benchmark* b, int64_t last) {
  for (const auto& size : {std::pair<int64_t, int64_t>{1280, 720}, {1920, 1080}})
    for (int64_t v = 0; v <= last; ++v) b->Args({size.first, size.second, v});
}

BENCHMARK(ShowcaseFrame)
    ->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, FourObjectsInWireframe); })
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(ShowcasePass)
    ->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, FinalQuad); })
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
