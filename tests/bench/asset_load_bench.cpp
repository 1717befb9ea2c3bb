// Load times of the embedded assets: X-file meshes read into mesh data, and
// the largest picture decoded and created as a texture with its mips.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "app/display.h"
#include "assets/asset_loaders.h"
#include "assets/raw_resource.h"
#include "data/resource_ids.h"
#include "platform/formats/png_decoder.h"
#include "platform/formats/png_encoder.h"
#include "platform/formats/xfile.h"
#include "platform/gfx/mip_levels.h"

namespace {

void XFileMesh(benchmark::State& state) {
  uint32_t size = 0;
  const void* bytes = LoadRawResource(static_cast<int32_t>(state.range(0)), "RCDATA", &size);
  if (!bytes) {
    state.SkipWithError("resource not embedded");
    return;
  }
  size_t triangles = 0;
  for (auto _ : state) {
    auto mesh = formats::LoadXFileMesh(bytes, size);
    if (!mesh) {
      state.SkipWithError("not readable");
      return;
    }
    triangles = mesh->mesh.attributes.size();
    benchmark::DoNotOptimize(mesh);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  state.counters["file_bytes"] = size;
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(XFileMesh)->ArgName("id")->Arg(139)->Arg(168)->Arg(169)->Arg(171)->Arg(172)->Arg(173)->Arg(174)
    ->Arg(176)->Arg(177)->Arg(178)->Arg(179)->Arg(180)->Arg(181)->Unit(benchmark::kMillisecond);

// uk_2048x2048.png (136) when embedded; a noisy 2048 x 2048 RGBA picture
// written here otherwise, so the figure exists before the art does.
std::vector<uint8_t> LargestPng() {
  uint32_t size = 0;
  if (const void* bytes = LoadRawResource(136, "RCDATA", &size)) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    return {p, p + size};
  }
  const uint32_t side = 2048;
  std::vector<uint8_t> rgba(size_t{side} * side * 4);
  uint32_t seed = 0x19730918;
  for (size_t i = 0; i < rgba.size(); ++i) {
    seed = seed * 214013 + 2531011;
    rgba[i] = static_cast<uint8_t>((i / 4 % side) / 8 + ((seed >> 16) & 15));
  }
  return formats::EncodePng(rgba.data(), side, side, formats::PngChannels::Rgba);
}

void Png2048Decode(benchmark::State& state) {
  std::vector<uint8_t> png = LargestPng();
  for (auto _ : state) {
    auto image = formats::DecodePng(png.data(), png.size());
    if (!image) {
      state.SkipWithError("not decodable");
      return;
    }
    benchmark::DoNotOptimize(image);
  }
  state.counters["file_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(Png2048Decode)->Unit(benchmark::kMillisecond);

// The mip chain below that picture, filtered on the CPU as the device does.
void MipLevels2048(benchmark::State& state) {
  std::vector<uint8_t> png = LargestPng();
  const std::optional<gfx::ImageData> image = formats::DecodePng(png.data(), png.size());
  if (!image) {
    state.SkipWithError("not decodable");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(gfx::BuildMipLevels(*image));
}
BENCHMARK(MipLevels2048)->Unit(benchmark::kMillisecond);

// The whole texture load on the headless GL device: decode, upload, mips.
void Texture2048Load(benchmark::State& state) {
  DisplaySettings settings;
  if (!DisplayStartUpHeadless(settings)) {
    state.SkipWithError("no headless display");
    return;
  }
  if (!LoadRawResource(136, "RCDATA")) {
    state.SkipWithError("uk_2048x2048.png not embedded");
  } else {
    for (auto _ : state) {
      auto texture = LoadTexture(TextureId::UKLogo, "Data\\uk_2048x2048.png");
      if (!texture) {
        state.SkipWithError("not loaded");
        break;
      }
      benchmark::DoNotOptimize(texture);
    }
  }
  DisplayTeardown();
}
BENCHMARK(Texture2048Load)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
