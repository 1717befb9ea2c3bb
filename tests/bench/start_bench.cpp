// What starting part-way costs: from start-up to the first frame drawn at
// timeline second 140, as `kelvane --start 140` does it, split into the
// loading (every asset, its frames drawn), the skip to 140 s (every later
// frame stepped without drawing, then the music's seek) and the first
// frame itself (read back, so the GPU has finished it). One run per
// process: the presentation's state is process-wide. Set LP_NUM_THREADS
// to choose llvmpipe's rasterizer threads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/display.h"
#include "app/fixed_step_run.h"
#include "app/start_skip.h"
#include "assets/music.h"

namespace {

constexpr double kStart = 140.0;
constexpr int kFps = 60;

double SecondsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void StartAt140(benchmark::State& state) {
  FixedStepRun::UseFixedStep();
  InitSound();
  DisplaySettings settings;  // 1280 x 720, as a capture by default
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    if (!DisplayStartUpHeadless(settings)) {
      state.SkipWithError("no OpenGL context");
      break;
    }
    double loading = 0, skip = 0, firstFrame = 0;
    long skipped = 0;
    {
      FixedStepRun run(kFps);
      CDemo& demo = run.Demo();
      {
        StartSkip startSkip(kStart);
        while (!endRequested && startSkip.BeforeFrame(demo) && demo.loading && !demo.music) run.Step();
        loading = SecondsSince(began);
        const long loaded = run.Frames();
        while (!endRequested && startSkip.BeforeFrame(demo)) run.Step();
        skipped = run.Frames() - loaded;
      }
      skip = SecondsSince(began) - loading;
      run.Step();
      std::vector<uint8_t> pixels;
      DeviceReadBackBuffer(pixels);
      firstFrame = SecondsSince(began) - loading - skip;
    }
    DisplayTeardown();
    state.SetIterationTime(loading + skip + firstFrame);
    state.counters["loading_s"] = loading;
    state.counters["skip_s"] = skip;
    state.counters["skipped_frames"] = static_cast<double>(skipped);
    state.counters["us_per_skipped_frame"] = skipped ? skip * 1e6 / static_cast<double>(skipped) : 0.0;
    state.counters["first_frame_s"] = firstFrame;
  }
}

BENCHMARK(StartAt140)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
