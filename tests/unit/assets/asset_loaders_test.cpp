#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>


#include "app/display.h"
#include "assets/asset_loaders.h"
#include "assets/assets.h"
#include "assets/raw_resource.h"
#include "data/resource_ids.h"
#include "platform/os/embedded_resources.h"
#include "platform/gfx/recording_device.h"
#include "render/mesh.h"
#include "tests/support/os/data_folder.h"

namespace {

// Runs each test on a recording device, as the display would give it.
class OnRecordingDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    auto recorder = std::make_unique<gfx::RecordingDevice>();
    device = recorder.get();
    ASSERT_TRUE(DisplayStartUpOnDevice(std::move(recorder), DisplaySettings{}));
    device->ClearCalls();
  }
  void TearDown() override { DisplayTeardown(); }

  size_t CountCalls(const std::string& call) const {
    size_t n = 0;
    for (const gfx::RecordedCall& c : device->Calls()) n += c.call == call;
    return n;
  }

  gfx::RecordingDevice* device = nullptr;
};

template <typename Id>
bool Embedded(Id id) {
  return LoadRawResource(IdNumber(id), "RCDATA") != nullptr;
}

// How a data file is replaced: its first bytes, a folder of its name, or a
// file of that many bytes.
enum class Replacement { Prefix, Folder, Huge };

void Replace(const DataFolder& folder, const char* file, size_t bytes, Replacement how) {
  switch (how) {
    case Replacement::Prefix: folder.WriteCutCopy(file, bytes); break;
    case Replacement::Folder: folder.MakeFolder(file); break;
    case Replacement::Huge: folder.WriteSparse(file, bytes); break;
  }
}

TEST_F(OnRecordingDevice, MeshesUploadWithTheirSubsets) {
  ASSERT_TRUE(Embedded(MeshId::ItemKelvane) && Embedded(MeshId::Disc35));
  std::unique_ptr<CMesh> withMaterials = LoadMesh(MeshId::ItemKelvane, "Data\\item_kelvane.x");
  ASSERT_NE(withMaterials, nullptr);
  ASSERT_NE(withMaterials->mesh, nullptr);
  EXPECT_EQ(withMaterials->subsetCount, withMaterials->mesh->SubsetCount());
  EXPECT_GT(withMaterials->mesh->FaceCount(), 0u);
  EXPECT_EQ(CountCalls("CreateMesh"), 1u);

  // This file has no material list: one subset of every face keeps it visible.
  std::unique_ptr<CMesh> plain = LoadMesh(MeshId::Disc35, "Data\\disc35.x");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->subsetCount, 1u);
}

TEST_F(OnRecordingDevice, TexturesRecordTheSizeOfTheCreatedTexture) {
  ASSERT_TRUE(Embedded(TextureId::LoaderBar));
  std::unique_ptr<CTexture> bar = LoadTexture(TextureId::LoaderBar, "Data\\loaderbar.png");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->texture, nullptr);
  EXPECT_EQ(bar->width, bar->texture->Width());
  EXPECT_EQ(bar->height, bar->texture->Height());
  EXPECT_EQ(bar->width, 512u);
  EXPECT_EQ(bar->height, 128u);
  EXPECT_GT(bar->texture->Levels(), 1u) << "loaded textures carry mips";
  EXPECT_EQ(bar->surface, nullptr);
}

// Each failure gives none and one line naming the asset and why; an empty
// file in the data folder is a damaged asset, not a reason to take the
// embedded one.
TEST_F(OnRecordingDevice, MissingOrDamagedResourcesGiveNoneAndSayWhy) {
  struct Case {
    const char* what;
    int32_t id;
    const char* name;
    bool mesh;
    const char* damagedFile;  // null: the resource as it is
    size_t keepBytes;
    const char* message;  // the start of the line, after "kelvane: "
    Replacement how = Replacement::Prefix;
  };
  const Case cases[] = {
      {"missing mesh", 999, "Data\\none.x", true, nullptr, 0, "cannot load Data\\none.x: no such resource\n"},
      {"missing texture", 999, "Data\\none.png", false, nullptr, 0, "cannot load Data\\none.png: no such resource\n"},
      {"a resource of another type", 160, "Data\\soundtrack.mp3", false, nullptr, 0,
       "cannot load Data\\soundtrack.mp3: no such resource\n"},
      {"cut mesh", 172, "Data\\keys.x", true, "keys.x", 5000, "cannot load Data\\keys.x: "},
      {"empty mesh", 171, "Data\\disc35.x", true, "disc35.x", 0, "cannot load Data\\disc35.x: empty file\n"},
      {"cut texture", 205, "Data\\corner_arrow.png", false, "corner_arrow.png", 300,
       "cannot load Data\\corner_arrow.png: "},
      {"empty texture", 124, "Data\\loaderbar.png", false, "loaderbar.png", 0,
       "cannot load Data\\loaderbar.png: empty file\n"},
      {"folder for a mesh", 171, "Data\\disc35.x", true, "disc35.x", 0,
       "cannot load Data\\disc35.x: a folder, not a file\n", Replacement::Folder},
      {"folder for a texture", 124, "Data\\loaderbar.png", false, "loaderbar.png", 0,
       "cannot load Data\\loaderbar.png: a folder, not a file\n", Replacement::Folder},
      {"huge mesh", 172, "Data\\keys.x", true, "keys.x", size_t{200} << 20,
       "cannot load Data\\keys.x: too large (200.0 MB; at most 64.0 MB for an asset of its kind)\n",
       Replacement::Huge},
      {"huge texture", 205, "Data\\corner_arrow.png", false, "corner_arrow.png", size_t{200} << 20,
       "cannot load Data\\corner_arrow.png: too large (200.0 MB; at most 64.0 MB for an asset of its kind)\n",
       Replacement::Huge},
  };
  for (const Case& c : cases) {
    // A damaged copy of the data file under its real id.
    std::optional<DataFolder> damaged;
    if (c.damagedFile) Replace(damaged.emplace("damaged"), c.damagedFile, c.keepBytes, c.how);
    ::testing::internal::CaptureStderr();
    const bool none =
        c.mesh ? LoadMesh(MeshId{c.id}, c.name) == nullptr : LoadTexture(TextureId{c.id}, c.name) == nullptr;
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(none) << c.what;
    EXPECT_EQ(errors.rfind(std::string("kelvane: ") + c.message, 0), 0u) << c.what << ": " << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.what << ": one line";
  }
  EXPECT_EQ(CountCalls("CreateMesh") + CountCalls("CreateTexture"), 0u) << "nothing reaches the device";
}

// An override file's bytes live while a loader makes its object, not for
// the run: once loaded, the file is read afresh when it is asked for again.
TEST_F(OnRecordingDevice, OverrideBytesAreDroppedOnceTheObjectIsMade) {
  DataFolder folder("override");
  folder.WriteCutCopy("keys.x", SIZE_MAX);
  ASSERT_NE(LoadMesh(MeshId::Keys, "Data\\keys.x"), nullptr);
  std::filesystem::resize_file(folder.Path() / "keys.x", 100);
  EXPECT_EQ(os::FindResource(IdNumber(MeshId::Keys), "RCDATA").size, 100u) << "the loader kept nothing";
}

TEST(AssetLoadersWithoutDisplay, GiveNone) {
  ASSERT_EQ(GetDevice(), nullptr);
  EXPECT_EQ(LoadMesh(MeshId::ItemKelvane, "Data\\item_kelvane.x"), nullptr);
  EXPECT_EQ(LoadTexture(TextureId::LoaderBar, "Data\\loaderbar.png"), nullptr);
}

TEST_F(OnRecordingDevice, MeshesDrawEverySubsetInOrderEachTime) {
  gfx::MeshData data;
  data.vertices.resize(3);
  data.indices = {0, 1, 2, 0, 2, 1, 1, 0, 2};
  data.attributes = {2, 0, 1};
  data.subsetCount = 3;
  CMesh mesh(device->CreateMesh(data), 3);
  ASSERT_NE(mesh.mesh, nullptr);
  device->ClearCalls();
  mesh.DrawSubsets();
  mesh.DrawSubsets();
  std::vector<std::string> draws = device->CallStrings();
  ASSERT_EQ(draws.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NE(draws[i].find("DrawSubset("), std::string::npos) << draws[i];
    EXPECT_NE(draws[i].find(", " + std::to_string(i % 3) + ")"), std::string::npos) << draws[i];
  }

  device->ClearCalls();
  mesh.ReleaseMesh();
  mesh.ReleaseMesh();
  mesh.DrawSubsets();
  EXPECT_EQ(mesh.mesh, nullptr);
  EXPECT_TRUE(device->Calls().empty()) << "a released mesh draws nothing";
}

// The process's own caches on the display's device: one run of the whole
// preload, as the loading screen drives it.
TEST_F(OnRecordingDevice, TheProcessCachesPreloadTheTableOnTheDevice) {
  ASSERT_TRUE(Embedded(TextureId::Logo08));
  float progress = 0.0f;
  for (int call = 1; call <= 38; ++call) ASSERT_FALSE(PreloadStep(progress));
  EXPECT_EQ(GetTexture(TextureId::Logo08), nullptr);
  ASSERT_FALSE(PreloadStep(progress));
  CTexture* texture = GetTexture(TextureId::Logo08);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 512u);
  EXPECT_EQ(texture->height, 512u);
  EXPECT_NE(GetMesh(MeshId::ItemKelvane), nullptr);
  while (!PreloadStep(progress)) {
  }
  EXPECT_EQ(progress, 0.99999952f);

  ReleaseAssets();
  EXPECT_EQ(GetMesh(MeshId::ItemKelvane), nullptr);
  EXPECT_EQ(GetTexture(TextureId::Logo08), nullptr);
  EXPECT_EQ(GetShader(ShaderId::Scene), nullptr);
}

}  // namespace
