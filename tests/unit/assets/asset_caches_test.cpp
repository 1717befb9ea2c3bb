/*
 * Drives the asset caches through preloading, lookup, release and replacement with stub assets,
 * then checks the asset table the load order comes from. The stubs and the loaders that make them
 * write to one shared log, so a test reads the order of loads and releases from its lines. Each
 * PreloadStep makes one load and adds to the caller's progress; true comes from the call after the
 * last load. With 13 meshes, 18 shaders and 50 textures, a log index can be worked out from the
 * call number, and several tests rely on that sum.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/asset_caches.h"
#include "assets/asset_table.h"
#include "data/resource_ids.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/resources.h"

namespace {

// Every load and every release, in order: "mesh 139", "release shader 106".
using Log = std::vector<std::string>;

// Its destructor writes the log line, so a release shows up at the moment the last shared pointer
// to the stub goes, not when a cache is merely asked to let go.
class StubMesh : public gfx::Mesh {
 public:
  StubMesh(Log& log, int32_t id) : gfx::Mesh(1, 3, 1), log(log), id(id) {}
  ~StubMesh() override { log.push_back("release mesh " + std::to_string(id)); }
  void DrawSubset(uint32_t) override {}

 private:
  // Held by reference, so the log must outlive each stub. The tests declare the log before the
  // caches, which makes it the last to be destroyed.
  Log& log;
  int32_t id;
};

// Built as 64 x 32, the size the lookup test later expects to find in the cache's record.
class StubTexture : public gfx::Texture {
 public:
  StubTexture(Log& log, int32_t id) : gfx::Texture(64, 32, 7, false), log(log), id(id) {}
  ~StubTexture() override { log.push_back("release texture " + std::to_string(id)); }
  std::shared_ptr<gfx::Surface> GetSurfaceLevel(uint32_t) override { return nullptr; }

 private:
  Log& log;
  int32_t id;
};

// Refuses each operation that can report failure; what the tests use is its name, which is the id
// as text, and the log line from its destructor.
class StubEffect : public gfx::Effect {
 public:
  StubEffect(Log& log, int32_t id) : log(log), id(id), name(std::to_string(id)) {}
  ~StubEffect() override { log.push_back("release shader " + std::to_string(id)); }
  using gfx::Effect::SetMatrix;
  const std::string& Name() const override { return name; }
  bool SetTechnique(std::string_view) override { return false; }
  // An override in this class hides the other overloads of the same name in the base, which is why
  // the using line above brings them back.
  bool SetMatrix(std::string_view, const float*) override { return false; }
  bool SetFloat(std::string_view, float) override { return false; }
  bool SetFloatArray(std::string_view, const float*, uint32_t) override { return false; }
  bool SetTexture(std::string_view, const std::shared_ptr<gfx::Texture>&) override { return false; }
  bool Begin(uint32_t*) override { return false; }
  bool BeginPass(uint32_t) override { return false; }
  void EndPass() override {}
  void End() override {}
  const gfx::PassInfo* GetPass(std::string_view, uint32_t) const override { return nullptr; }
  const gfx::PassInfo* GetPassByName(std::string_view, std::string_view) const override { return nullptr; }
  bool Rebuild(std::string_view, std::string*) override { return false; }

 private:
  Log& log;
  int32_t id;
  // Kept as a member because Name() returns a reference, which must not point at a temporary.
  std::string name;
};

// Loaders that log each call and give a stub, or none for the ids in failing.
AssetLoaders LoggingLoaders(Log& log, std::set<int32_t> failing = {}) {
  AssetLoaders loaders;
  // The failing set is copied into each loader because the parameter is gone once this function
  // returns, while the log belongs to the test and is shared by reference.
  loaders.loadMesh = [&log, failing](int32_t id, const char* name) -> std::unique_ptr<CMesh> {
    // Logged before the failure check, so a load that fails still leaves its line and counts as a
    // call.
    log.push_back("mesh " + std::to_string(id) + " " + name);
    if (failing.count(id)) return nullptr;
    return std::make_unique<CMesh>(std::make_shared<StubMesh>(log, id), 1);
  };
  loaders.loadShader = [&log, failing](int32_t id, const char* name) -> std::shared_ptr<gfx::Effect> {
    log.push_back("shader " + std::to_string(id) + " " + name);
    if (failing.count(id)) return nullptr;
    return std::make_shared<StubEffect>(log, id);
  };
  loaders.loadTexture = [&log, failing](int32_t id, const char* name) -> std::unique_ptr<CTexture> {
    log.push_back("texture " + std::to_string(id) + " " + name);
    if (failing.count(id)) return nullptr;
    auto record = std::make_unique<CTexture>();
    record->texture = std::make_shared<StubTexture>(log, id);
    // The record carries its own width and height beside the texture, so they are filled in here
    // from the stub's 64 and 32.
    record->width = record->texture->Width();
    record->height = record->texture->Height();
    return record;
  };
  return loaders;
}

// The 81st call still answers false although it makes the last load; completion is reported by the
// call after it.
TEST(AssetPreload, LoadsOneAssetPerCallMeshesThenShadersThenTextures) {
  Log log;
  CAssetCaches caches(LoggingLoaders(log));
  float progress = 0.0f;
  for (int call = 1; call <= 81; ++call) {
    ASSERT_FALSE(caches.PreloadStep(progress)) << "call " << call;
    ASSERT_EQ(log.size(), static_cast<size_t>(call)) << "one load per call";
  }
  struct Expected {
    int call;
    const char* load;
  };
  const Expected expected[] = {
      {1, "mesh 139 Data\\item_kelvane.x"},
      {2, "mesh 168 Data\\chip1.x"},
      {13, "mesh 181 Data\\spaceinvader.x"},
      {14, "shader 106 Data\\Scene.fx"},
      {21, "shader 114 Data\\2d.fx"},
      {31, "shader 200 Data\\PP_MotionBlur.fx"},
      {32, "texture 124 Data\\loaderbar.png"},
      {39, "texture 125 Data\\08.png"},
      {54, "texture 158 Data\\Orange8full.png"},
      {76, "texture 196 Data\\amiga_logo_AO.png"},
      {77, "texture 195 Data\\atari_logo_AO.png"},
      {81, "texture 205 Data\\corner_arrow.png"},
  };
  // One load per call puts call n at index n - 1. Call 14, for example, is log[13]: the 13 meshes
  // fill indices 0 to 12, so it is the first shader.
  for (const Expected& e : expected) EXPECT_EQ(log[static_cast<size_t>(e.call - 1)], e.load) << "call " << e.call;

  std::set<std::string> distinct(log.begin(), log.end());
  EXPECT_EQ(distinct.size(), 81u) << "no asset loads twice";
}

TEST(AssetPreload, LoadersHearOfStartBeforeFirstAndEndAfterLast) {
  Log log;
  AssetLoaders loaders = LoggingLoaders(log);
  // Both hooks have to be set before the loaders are moved into the caches below.
  loaders.readAhead = [&log] { log.push_back("start"); };
  loaders.loaded = [&log] { log.push_back("end"); };
  CAssetCaches caches(std::move(loaders));
  float progress = 0.0f;
  while (!caches.PreloadStep(progress)) {
  }
  // Made before the log is counted, so a hook that ran again on a finished preload would push the
  // size past 83.
  EXPECT_TRUE(caches.PreloadStep(progress)) << "a step after the end loads nothing";
  ASSERT_EQ(log.size(), 83u) << "each once, around the 81 loads";
  EXPECT_EQ(log.front(), "start");
  EXPECT_EQ(log[1], "mesh 139 Data\\item_kelvane.x");
  EXPECT_EQ(log[81], "texture 205 Data\\corner_arrow.png");
  EXPECT_EQ(log.back(), "end");
}

// Progress is a running float sum of 1/81, and rounding leaves it at 0.99999952 rather than 1
// after 81 steps. Callers must therefore take the end from the return value and not wait for
// progress to reach 1.
TEST(AssetPreload, ProgressGrowsByOneEightyFirstInFloatSteps) {
  Log log;
  CAssetCaches caches(LoggingLoaders(log));
  float progress = 0.0f;
  ASSERT_FALSE(caches.PreloadStep(progress));
  EXPECT_EQ(progress, 0.012345679f);
  for (int call = 2; call <= 81; ++call) ASSERT_FALSE(caches.PreloadStep(progress));
  EXPECT_EQ(progress, 0.99999952f);
  EXPECT_LT(progress, 1.0f);

  // Complete: every later call reports it, loads nothing, moves nothing.
  for (int call = 82; call <= 90; ++call) {
    EXPECT_TRUE(caches.PreloadStep(progress)) << "call " << call;
  }
  EXPECT_EQ(progress, 0.99999952f);
  EXPECT_EQ(log.size(), 81u);
}

// The step adds to whatever the caller passes in and does not compute progress from its own count:
// 0.5 becomes about 0.5123457 after one load.
TEST(AssetPreload, ProgressStartsFromTheCallersValue) {
  Log log;
  CAssetCaches caches(LoggingLoaders(log));
  float progress = 0.5f;
  ASSERT_FALSE(caches.PreloadStep(progress));
  EXPECT_EQ(progress, static_cast<float>(0.5 + 0.012345679));
}

TEST(AssetLookups, GiveNoneUntilLoadedAndNeverLoad) {
  Log log;
  CAssetCaches caches(LoggingLoaders(log));
  float progress = 0.0f;
  EXPECT_EQ(caches.GetMesh(MeshId::ItemKelvane), nullptr);
  EXPECT_EQ(caches.GetShader(ShaderId::Scene), nullptr);
  // 38 calls cover 13 meshes, 18 shaders and the first 7 textures, which leaves Logo08, the eighth
  // texture, for call 39.
  for (int call = 1; call <= 38; ++call) caches.PreloadStep(progress);
  EXPECT_EQ(caches.GetTexture(TextureId::Logo08), nullptr) << "before the 39th call";
  EXPECT_EQ(log.size(), 38u) << "lookups load nothing";
  caches.PreloadStep(progress);
  CTexture* texture = caches.GetTexture(TextureId::Logo08);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 64u);
  EXPECT_EQ(texture->height, 32u);

  ASSERT_NE(caches.GetMesh(MeshId::ItemKelvane), nullptr);
  EXPECT_EQ(caches.GetMesh(MeshId::ItemKelvane)->subsetCount, 1u);
  ASSERT_NE(caches.GetShader(ShaderId::Scene), nullptr);
  EXPECT_EQ(caches.GetShader(ShaderId::Scene)->Name(), "106");
  // Ids of other kinds, ids outside the table, and the right id in the wrong cache.
  EXPECT_EQ(caches.GetMesh(MeshId{106}), nullptr);
  EXPECT_EQ(caches.GetTexture(TextureId{139}), nullptr);
  // All shaders are loaded by call 31, so none here means that the table has no such row, not that
  // its turn is still to come.
  EXPECT_EQ(caches.GetShader(ShaderId::RGBSplit), nullptr);
  EXPECT_EQ(caches.GetTexture(TextureId{-1}), nullptr);
}

TEST(AssetPreload, AFailedLoadLeavesNoneAndLoadingGoesOn) {
  Log log;
  // One id of each kind fails, so each of the three caches is seen to carry on past a gap.
  CAssetCaches caches(LoggingLoaders(log, {168, 110, 136}));
  float progress = 0.0f;
  int calls = 0;
  while (!caches.PreloadStep(progress)) ++calls;
  // Counts the calls that answered false: a failed load uses up its step and moves progress just
  // as a good one does.
  EXPECT_EQ(calls, 81);
  EXPECT_EQ(progress, 0.99999952f);
  EXPECT_EQ(caches.GetMesh(MeshId::Chip1), nullptr);
  EXPECT_EQ(caches.GetShader(ShaderId::PPColorBrightPass), nullptr);
  EXPECT_EQ(caches.GetTexture(TextureId::UKLogo), nullptr);
  EXPECT_NE(caches.GetMesh(MeshId::Xwing), nullptr);
  EXPECT_NE(caches.GetTexture(TextureId::SmallLogo), nullptr);
}

// Twenty calls load the 13 meshes and the first 7 shaders. Release follows the same order as
// loading, and what was never loaded adds no line.
TEST(AssetRelease, AfterTwentyCallsReleases13MeshesAnd7Programs) {
  Log log;
  CAssetCaches caches(LoggingLoaders(log));
  float progress = 0.0f;
  for (int call = 1; call <= 20; ++call) caches.PreloadStep(progress);
  // Drops the load lines, so that what follows in the log comes from the release alone.
  log.clear();
  caches.ReleaseAssets();
  const Log expected = {
      "release mesh 139",   "release mesh 168",   "release mesh 169",   "release mesh 171",   "release mesh 172",
      "release mesh 173",   "release mesh 174",   "release mesh 176",   "release mesh 177",   "release mesh 178",
      "release mesh 179",   "release mesh 180",   "release mesh 181",   "release shader 106", "release shader 108",
      "release shader 109", "release shader 110", "release shader 111", "release shader 112", "release shader 113",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(caches.GetMesh(MeshId::ItemKelvane), nullptr);
  EXPECT_EQ(caches.GetShader(ShaderId::PPColorUpFilter4), nullptr);

  log.clear();
  // The first release must leave its slots empty, or this one would have something to let go of
  // again.
  caches.ReleaseAssets();
  EXPECT_TRUE(log.empty()) << "a second release finds nothing";
}

TEST(AssetRelease, FullPreloadReleasesEveryKindInOrderSkippingFails) {
  Log log;
  CAssetCaches caches(LoggingLoaders(log, {171, 205}));
  float progress = 0.0f;
  while (!caches.PreloadStep(progress)) {
  }
  log.clear();
  caches.ReleaseAssets();
  // 81 loads less the two failures. Without mesh 171 there are 12 meshes at 0 to 11, then 18
  // shaders at 12 to 29, then 49 textures at 30 to 78.
  ASSERT_EQ(log.size(), 79u);
  EXPECT_EQ(log[0], "release mesh 139");
  EXPECT_EQ(log[3], "release mesh 172") << "171 never loaded";
  EXPECT_EQ(log[12], "release shader 106");
  EXPECT_EQ(log[30], "release texture 124");
  EXPECT_EQ(log[78], "release texture 194") << "205 never loaded";
  EXPECT_EQ(caches.GetTexture(TextureId::LoaderBar), nullptr);
}

TEST(AssetRelease, BeforeAnyPreloadTouchesNothing) {
  Log log;
  CAssetCaches caches(LoggingLoaders(log));
  caches.ReleaseAssets();
  EXPECT_TRUE(log.empty());
  float progress = 0.0f;
  // An early release must not use up a load or mark the preload as complete: this call still makes
  // the first load.
  EXPECT_FALSE(caches.PreloadStep(progress)) << "the caches still work afterwards";
  EXPECT_EQ(log.size(), 1u);
}

// A reload: the record users hold stays and takes the new contents; the
// old device object goes at once.
TEST(AssetReplace, TheHeldRecordTakesTheNewVersion) {
  Log log;
  // The two failing ids give the cases below a slot whose load was tried and gave nothing. Such a
  // slot accepts a replacement, unlike one the preload has not reached.
  CAssetCaches caches(LoggingLoaders(log, {168, 205}));
  float progress = 0.0f;
  while (!caches.PreloadStep(progress)) {
  }
  struct Case {
    const char* name;
    bool mesh;
    int32_t id;
    bool wasLoaded;
  };
  const Case cases[] = {
      {"a loaded mesh", true, 139, true},
      {"a mesh whose load failed", true, 168, false},
      {"a loaded texture", false, 124, true},
      {"a texture whose load failed", false, 205, false},
  };
  for (const Case& c : cases) {
    log.clear();
    // Cast to a plain pointer so that meshes and textures share one comparison. It is null for the
    // two assets that failed to load.
    const void* before = c.mesh ? static_cast<const void*>(caches.GetMesh(MeshId{c.id}))
                                : static_cast<const void*>(caches.GetTexture(TextureId{c.id}));
    const void* held = nullptr;
    if (c.mesh) {
      // The id is raised by 1000 so the log tells old from new: dropping the old mesh writes 139,
      // dropping the new one would write 1139. Five subsets against the loader's one show that the
      // contents changed.
      auto newer = std::make_unique<CMesh>(std::make_shared<StubMesh>(log, 1000 + c.id), 5);
      ASSERT_TRUE(caches.ReplaceMesh(MeshId{c.id}, std::move(newer))) << c.name;
      CMesh* mesh = caches.GetMesh(MeshId{c.id});
      ASSERT_NE(mesh, nullptr) << c.name;
      EXPECT_EQ(mesh->subsetCount, 5u) << c.name;
      held = mesh;
    } else {
      auto newer = std::make_unique<CTexture>();
      newer->texture = std::make_shared<StubTexture>(log, 1000 + c.id);
      // Differs from the stub's own 64 x 32, so the checks below show that the sizes are taken
      // from the new record's fields and not read from its texture.
      newer->width = 3;
      newer->height = 9;
      ASSERT_TRUE(caches.ReplaceTexture(TextureId{c.id}, std::move(newer))) << c.name;
      CTexture* texture = caches.GetTexture(TextureId{c.id});
      ASSERT_NE(texture, nullptr) << c.name;
      EXPECT_EQ(texture->width, 3u) << c.name;
      EXPECT_EQ(texture->height, 9u) << c.name;
      held = texture;
    }
    if (c.wasLoaded) {
      EXPECT_EQ(held, before) << c.name << ": the same record";
      // The log must hold this one line: the old object is released during the replacement, and
      // the new one stays alive inside the record that was already held.
      EXPECT_EQ(log, Log{std::string(c.mesh ? "release mesh " : "release texture ") + std::to_string(c.id)})
          << c.name << ": the old one goes";
    } else {
      EXPECT_TRUE(log.empty()) << c.name;
    }
  }
}

// A refused replacement is still consumed. Both stubs have logged their release by the final
// check, although the texture's local pointer is still in scope there, and the lookups keep giving
// none.
TEST(AssetReplace, AnAssetNotLoadedYetIsLeftToThePreload) {
  Log log;
  CAssetCaches caches(LoggingLoaders(log));
  float progress = 0.0f;
  caches.PreloadStep(progress);  // the first mesh only
  EXPECT_FALSE(caches.ReplaceMesh(MeshId::Chip1, std::make_unique<CMesh>(std::make_shared<StubMesh>(log, 1), 1)));
  EXPECT_EQ(caches.GetMesh(MeshId::Chip1), nullptr);
  auto texture = std::make_unique<CTexture>();
  texture->texture = std::make_shared<StubTexture>(log, 2);
  EXPECT_FALSE(caches.ReplaceTexture(TextureId::LoaderBar, std::move(texture)));
  EXPECT_EQ(caches.GetTexture(TextureId::LoaderBar), nullptr);
  EXPECT_EQ(log, (Log{"mesh 139 Data\\item_kelvane.x", "release mesh 1", "release texture 2"}));
}

// The match is on the bare file name, exact in case and length: a folder in front, a changed
// capital or an extra suffix all find nothing.
TEST(AssetTableRows, FilesNameTheirAssetsAndNothingElse) {
  struct Case {
    const char* file;
    std::optional<AssetKind> kind;
    int32_t id;
  };
  const Case cases[] = {
      {"item_kelvane.x", AssetKind::Mesh, 139},      {"PP_MotionBlur.fx", AssetKind::Shader, 200},
      {"corner_arrow.png", AssetKind::Texture, 205}, {"Corner_Arrow.png", std::nullopt, 0},
      {"Data\\corner_arrow.png", std::nullopt, 0},  {"RGBSplit.fx", std::nullopt, 0},
      {"soundtrack.mp3", std::nullopt, 0},           {"corner_arrow.png.swp", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::optional<AssetOfFile> asset = FindAssetOfFile(c.file);
    ASSERT_EQ(asset.has_value(), c.kind.has_value()) << c.file;
    // Rows that expect no asset stop here, since there is neither a kind nor a table row to
    // compare; their id of 0 is never read.
    if (!asset) continue;
    EXPECT_EQ(asset->kind, *c.kind) << c.file;
    EXPECT_EQ(asset->row->id, c.id) << c.file;
  }
}

TEST(AssetTableRows, HoldsEightyOneDistinctIdsWithDataNames) {
  // One set serves all three kinds, so an id shared by a mesh and a texture, say, would show as a
  // smaller count.
  std::set<int32_t> ids;
  auto check = [&](const AssetRow& row, const char* extension) {
    ids.insert(row.id);
    std::string name = row.name;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(name.rfind("Data\\", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - std::string(extension).size()), extension) << name;
  };
  for (const AssetRow& row : AssetTable.meshes) check(row, ".x");
  for (const AssetRow& row : AssetTable.shaders) check(row, ".fx");
  for (const AssetRow& row : AssetTable.textures) check(row, ".png");
  EXPECT_EQ(ids.size(), 81u);
  EXPECT_EQ(ids.count(167), 0u) << "the frame composition loads its own program";
}

}  // namespace
