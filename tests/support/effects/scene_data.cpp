/*
 * Writes a data folder of known pictures under the asset table's own file names. Each texture row
 * is looked up by id, painted as RGBA bytes and saved as PNG, while meshes and the soundtrack get
 * one byte. The folder must exist before PreloadEverything runs the loader.
 */
#include "tests/support/effects/scene_data.h"

#include <string>
#include <string_view>
#include <vector>

#include "assets/asset_table.h"
#include "assets/assets.h"
#include "platform/formats/png_encoder.h"

namespace scenetest {

namespace {

constexpr StandInPicture kPlainPicture = {0, 4, 4, {0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u}};

std::string FileName(const char* assetName) {
  std::string_view name(assetName);
  // The escaped backslash is one character, hence 5: "Data\a.png" becomes "a.png".
  if (name.starts_with("Data\\")) name.remove_prefix(5);
  return std::string(name);
}

void WritePicture(const std::filesystem::path& path, const StandInPicture& picture) {
  std::vector<uint8_t> rgba(size_t{picture.width} * picture.height * 4);
  for (uint32_t y = 0; y < picture.height; ++y) {
    for (uint32_t x = 0; x < picture.width; ++x) {
      // At width 4, x = 2 is the first right-hand column (2 * 2 >= 4); at an odd width the middle
      // column counts as left.
      const uint32_t quadrant = (y * 2 >= picture.height ? 2u : 0u) + (x * 2 >= picture.width ? 1u : 0u);
      const uint32_t colour = picture.patterned ? PatternTexel(x, y) : picture.colours[quadrant];
      uint8_t* texel = &rgba[(size_t{y} * picture.width + x) * 4];
      // 0xAARRGGBB is reordered to R, G, B, A bytes: 0xFF3050A0 is stored as 30 50 A0 FF.
      texel[0] = static_cast<uint8_t>(colour >> 16);
      texel[1] = static_cast<uint8_t>(colour >> 8);
      texel[2] = static_cast<uint8_t>(colour);
      texel[3] = static_cast<uint8_t>(colour >> 24);
    }
  }
  formats::WritePngFile(path.string(), rgba.data(), picture.width, picture.height, formats::PngChannels::Rgba);
}

}  // namespace

// Never fails: an unlisted id gets the grey picture, whose own id is 0 and not the one asked for.
const StandInPicture& Picture(int32_t id) {
  for (const StandInPicture& picture : kPictures) {
    if (picture.id == id) return picture;
  }
  return kPlainPicture;
}

SceneData::SceneData() : folder("scenes") {
  // Unreadable: loads at once and gives none.
  for (const AssetRow& row : AssetTable.meshes) folder.Write(FileName(row.name), "!");
  folder.Write("soundtrack.mp3", "!");
  for (const AssetRow& row : AssetTable.textures) WritePicture(folder.Path() / FileName(row.name), Picture(row.id));
}

void PreloadEverything() {
  float progress = 0.0f;
  while (!PreloadStep(progress)) {
  }
}

}  // namespace scenetest
