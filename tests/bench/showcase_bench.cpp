// What a frame of the 3D showcase costs on this machine's GPU (llvmpipe
// here): the sequencer's frame with the showcase and four objects on screen,
// and the same frame taken apart by difference: without the showcase, with
// it but no objects (the capture clears, the bloom, the presentation and the
// final quad), with the objects (the solid sweep), with the wireframe sweep
// too. The bloom's steps one by one are frame_bench's BloomSteps. Every
// iteration ends by reading the back buffer back, which waits for the GPU;
// ReadBackOnly gives that share.
//
// The assets load once per process on the display of one size, so run one
// size at a time:
//   showcase_bench --benchmark_filter=/1280/720
//   showcase_bench --benchmark_filter=/1920/1080
// Set LP_NUM_THREADS to choose llvmpipe's rasterizer threads.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "core/demo.h"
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

void Variants(benchmark::internal::Benchmark* b) {
  for (const auto& size : {std::pair<int64_t, int64_t>{1280, 720}, {1920, 1080}})
    for (int64_t v = ReadBackOnly; v <= FourObjectsInWireframe; ++v) b->Args({size.first, size.second, v});
}

BENCHMARK(ShowcaseFrame)->Apply(Variants)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
