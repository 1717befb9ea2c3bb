// The effect parser's time against the size of the file, which must grow
// linearly (within 1.5x per tenfold in lines per second), and the time an
// asset far over its size bound takes to be refused (well under a second:
// it is never read).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/display.h"
#include "assets/asset_loaders.h"
#include "data/resource_ids.h"
#include "platform/gfx/effect_parser.h"
#include "platform/gfx/recording_device.h"
#include "render/device_context.h"

namespace {

// An effect file of about `lines` lines in the shapes a real one has:
// parameters, samplers, top-level code, stages, and one technique per eight
// lines of them, each line numbered by the parser.
std::string EffectOfLines(int64_t lines) {
  std::string source = "uniform texture t;\n";
  for (int64_t i = 0; source.size() < 8 || i * 8 < lines; ++i) {
    const std::string n = std::to_string(i);
    source += "uniform vec4 c" + n + " = {1, 2, 3, 4};\n";
    source += "sampler s" + n + " { texture = t; MinFilter = linear; MagFilter = point; }\n";
    source += "float f" + n + "(float x) { return x * 2.0; }  // code\n";
    source += "vertex v" + n + "(in vec4 p : POSITION, out vec4 o : POSITION) {\n  o = p;\n}\n";
    source += "pixel p" + n + "(out vec4 r : COLOR0) { r = c" + n + "; }\n";
    source += "technique T" + n + " { pass P { vertex = v" + n + "; pixel = p" + n + "; CullMode = none; } }\n";
  }
  return source;
}

void EffectParse(benchmark::State& state) {
  const std::string source = EffectOfLines(state.range(0));
  for (auto _ : state) {
    std::string error;
    auto effect = gfx::ParseEffect(source, "bench.fx", &error);
    if (!effect) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(effect);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
  state.SetItemsProcessed(state.iterations() * state.range(0));  // lines per second
  state.counters["file_bytes"] = static_cast<double>(source.size());
}
BENCHMARK(EffectParse)->ArgName("lines")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A 200 MB file under the developer override in place of an effect file,
// a mesh and a picture, loaded on a recording device: each is refused from
// its size alone.
void OversizedAssetRefused(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kv_bench_oversized_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char* file : {"Scene.fx", "keys.x", "corner_arrow.png"}) {
    std::ofstream(folder / file).put('x');
    std::filesystem::resize_file(folder / file, uintmax_t{200} << 20);  // sparse: no disk used
  }
  setenv("KELVANE_DATA", folder.c_str(), 1);
  if (!DisplayStartUpOnDevice(std::make_unique<gfx::RecordingDevice>(), DisplaySettings{})) {
    state.SkipWithError("no recording display");
  } else {
    for (auto _ : state) {
      const bool refused = state.range(0) == 0   ? LoadShaderProgram(ShaderId::Scene, "Data\\Scene.fx") == nullptr
                           : state.range(0) == 1 ? LoadMesh(MeshId::Keys, "Data\\keys.x") == nullptr
                                                 : LoadTexture(TextureId::CornerArrow, "Data\\corner_arrow.png") ==
                                                       nullptr;
      if (!refused) {
        state.SkipWithError("a 200 MB asset was taken");
        break;
      }
    }
    DisplayTeardown();
  }
  unsetenv("KELVANE_DATA");
  std::filesystem::remove_all(folder);
}
BENCHMARK(OversizedAssetRefused)->ArgName("effect_mesh_picture")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
