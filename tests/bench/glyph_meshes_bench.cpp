// Building the scroller's whole character set of extruded letters from the
// installed face: the one slow step of that scene's construction.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/glyph_meshes.h"

namespace {

// Every printable ASCII character but the backtick and backslash, and the
// pound sign: the same count and kinds of letters as the scroller's set.
std::string LetterSet() {
  std::string set;
  for (char c = ' '; c <= '~'; ++c)
    if (c != '`' && c != '\\') set += c;
  set += static_cast<char>(0xA3);
  return set;
}

void BuildLetterSet(benchmark::State& state) {
  const std::string set = LetterSet();
  size_t vertices = 0, triangles = 0;
  for (auto _ : state) {
    const std::vector<text::GlyphMesh> meshes = text::BuildLetterMeshes(set, {0.001f, 0.4f});
    if (meshes.empty()) {
      state.SkipWithError("no letter face installed");
      return;
    }
    vertices = triangles = 0;
    for (const text::GlyphMesh& m : meshes) {
      vertices += m.mesh.vertices.size();
      triangles += m.mesh.indices.size() / 3;
    }
    benchmark::DoNotOptimize(meshes);
  }
  state.counters["letters"] = static_cast<double>(set.size());
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BuildLetterSet)->Unit(benchmark::kMillisecond);

}  // namespace
