// Reading the table ahead on worker threads gives each loader exactly what
// it would have read itself, once, whatever order the results are taken in.
// An asset no worker has started yet is left to its loader (none), so
// which ones come read ahead depends on timing; what they hold does not.
#include "assets/asset_prefetch.h"

#include <gtest/gtest.h>

#include "assets/asset_table.h"
#include "assets/raw_resource.h"
#include "platform/formats/png_decoder.h"

namespace {

std::optional<gfx::ImageData> DecodeDirectly(int32_t id) {
  uint32_t size = 0;
  const void* bytes = LoadRawResource(id, "RCDATA", &size);
  return bytes ? formats::DecodePng(bytes, size) : std::nullopt;
}

TEST(AssetPrefetch, EveryPictureAndMeshIsTheOneItsLoaderWouldRead) {
  AssetPrefetch prefetch;
  prefetch.Start(2);
  for (const AssetRow& row : AssetTable.meshes) {
    std::optional<formats::XFileMesh> mesh = prefetch.TakeMesh(row.id);
    if (!mesh) continue;
    uint32_t size = 0;
    const void* bytes = LoadRawResource(row.id, "RCDATA", &size);
    std::optional<formats::XFileMesh> direct = formats::LoadXFileMesh(bytes, size);
    ASSERT_TRUE(direct);
    EXPECT_EQ(mesh->mesh.indices, direct->mesh.indices) << row.name;
    EXPECT_EQ(mesh->mesh.vertices.size(), direct->mesh.vertices.size()) << row.name;
  }
  for (const AssetRow& row : AssetTable.textures) {
    std::optional<gfx::ImageData> image = prefetch.TakeImage(row.id);
    if (!image) continue;
    std::optional<gfx::ImageData> direct = DecodeDirectly(row.id);
    ASSERT_TRUE(direct) << row.name;
    EXPECT_EQ(image->width, direct->width);
    EXPECT_EQ(image->height, direct->height);
    EXPECT_TRUE(image->rgba == direct->rgba) << row.name;
    EXPECT_FALSE(prefetch.TakeImage(row.id)) << row.name << ": a result is handed out once";
  }
}

TEST(AssetPrefetch, TakenOutOfOrderOrNotStartedGivesNoneOrTheResult) {
  AssetPrefetch prefetch;
  EXPECT_FALSE(prefetch.TakeImage(AssetTable.textures[0].id)) << "nothing is read before the start";
  prefetch.Start(1);
  // Far ahead of the workers: the loader is told to read it itself.
  const AssetRow& last = AssetTable.textures[12];
  EXPECT_FALSE(prefetch.TakeImage(last.id));
  EXPECT_FALSE(prefetch.TakeMesh(last.id)) << "kinds are kept apart";
  EXPECT_FALSE(prefetch.TakeImage(-5)) << "an id outside the table";
  // Those behind it are still read, and handed out when asked for.
  if (std::optional<gfx::ImageData> behind = prefetch.TakeImage(AssetTable.textures[1].id)) {
    EXPECT_TRUE(behind->rgba == DecodeDirectly(AssetTable.textures[1].id)->rgba);
  }
  prefetch.Stop();
  EXPECT_FALSE(prefetch.TakeImage(AssetTable.textures[2].id)) << "nothing is handed out after the stop";
}

}  // namespace
