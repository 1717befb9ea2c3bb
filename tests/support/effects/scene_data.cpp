#include "tests/support/effects/scene_data.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "assets/asset_table.h"
#include "assets/assets.h"
#include "platform/formats/png_encoder.h"

namespace scenetest {

namespace {

constexpr StandInPicture kPlainPicture = {0, 4, 4, {0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u}};

std::string FileName(const char* assetName) {
  std::string_view name(assetName);
  if (name.starts_with("Data\\")) name.remove_prefix(5);
  return std::string(name);
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WritePicture(const std::filesystem::path& path, const StandInPicture& picture) {
  std::vector<uint8_t> rgba(size_t{picture.width} * picture.height * 4);
  for (uint32_t y = 0; y < picture.height; ++y) {
    for (uint32_t x = 0; x < picture.width; ++x) {
      const uint32_t quadrant = (y * 2 >= picture.height ? 2u : 0u) + (x * 2 >= picture.width ? 1u : 0u);
      const uint32_t colour = picture.patterned ? PatternTexel(x, y) : picture.colours[quadrant];
      uint8_t* texel = &rgba[(size_t{y} * picture.width + x) * 4];
      texel[0] = static_cast<uint8_t>(colour >> 16);
      texel[1] = static_cast<uint8_t>(colour >> 8);
      texel[2] = static_cast<uint8_t>(colour);
      texel[3] = static_cast<uint8_t>(colour >> 24);
    }
  }
  formats::WritePngFile(path.string(), rgba.data(), picture.width, picture.height, formats::PngChannels::Rgba);
}

}  // namespace

const StandInPicture& Picture(int32_t id) {
  for (const StandInPicture& picture : kPictures) {
    if (picture.id == id) return picture;
  }
  return kPlainPicture;
}

SceneData::SceneData() {
  folder = std::filesystem::temp_directory_path() / ("kv_scenes_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Unreadable: loads at once and gives none.
  for (const AssetRow& row : AssetTable.meshes) WriteFile(folder / FileName(row.name), "!");
  WriteFile(folder / "soundtrack.mp3", "!");
  for (const AssetRow& row : AssetTable.textures) WritePicture(folder / FileName(row.name), Picture(row.id));
  setenv("KELVANE_DATA", folder.c_str(), 1);
}

SceneData::~SceneData() {
  unsetenv("KELVANE_DATA");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void PreloadEverything() {
  float progress = 0.0f;
  while (!PreloadStep(progress)) {
  }
}

}  // namespace scenetest
