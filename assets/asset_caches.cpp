/*
 * Fills three maps keyed by id, one asset per call, with a single position that walks the asset
 * table. A loader's null result is stored too, so an entry means the preload got there and its
 * pointer whether the load worked. Lookups return null either way, while replacement tells the two
 * apart. Releasing clears the pointers but keeps entries and position, so later steps do not load
 * those assets again.
 */
#include "assets/asset_caches.h"

#include <utility>

#include "assets/asset_table.h"
#include "platform/gfx/effect.h"

namespace {

// 1/81 as a 32-bit float; the sum is formed in double precision and stored
// as a float, so 81 steps end at 0.9999995, not 1.
constexpr double kProgressPerAsset = 0.012345679;

// Calling an empty std::function throws, so a missing loader counts as a failed load.
template <typename Loader>
auto Load(const Loader& loader, const AssetRow& row) -> decltype(loader(row.id, row.name)) {
  if (!loader) return nullptr;
  return loader(row.id, row.name);
}

// Moves into the existing object so that pointers the getters handed out stay valid; newer must
// then not be null.
template <typename Cache, typename Object>
bool Replace(Cache& cache, int32_t id, std::unique_ptr<Object> newer) {
  auto found = cache.find(id);
  if (found == cache.end()) return false;
  if (found->second) {
    *found->second = std::move(*newer);
  } else {
    found->second = std::move(newer);
  }
  return true;
}

}  // namespace

CAssetCaches::CAssetCaches(AssetLoaders assetLoaders) : loaders(std::move(assetLoaders)) {}

bool CAssetCaches::PreloadStep(float& progress) {
  const int32_t p = preloadPosition;
  if (p == 0 && loaders.readAhead) loaders.readAhead();
  if (p < MeshAssetCount) {
    const AssetRow& row = AssetTable.meshes[p];
    meshCache[row.id] = Load(loaders.loadMesh, row);
  } else if (p < MeshAssetCount + ShaderAssetCount) {
    // The position runs on across the tables, so the first shader, at p == MeshAssetCount, is row
    // 0 here.
    const AssetRow& row = AssetTable.shaders[p - MeshAssetCount];
    shaderCache[row.id] = Load(loaders.loadShader, row);
  } else if (p < MeshAssetCount + ShaderAssetCount + TextureAssetCount) {
    const AssetRow& row = AssetTable.textures[p - MeshAssetCount - ShaderAssetCount];
    textureCache[row.id] = Load(loaders.loadTexture, row);
  } else {
    return true;
  }
  progress = static_cast<float>(static_cast<double>(progress) + kProgressPerAsset);
  preloadPosition = p + 1;
  // Tested after the increment, so this runs in the step that loads the last asset, one call
  // before true is returned.
  if (preloadPosition == MeshAssetCount + ShaderAssetCount + TextureAssetCount && loaders.loaded) loaders.loaded();
  return false;
}

CMesh* CAssetCaches::GetMesh(MeshId id) const {
  auto found = meshCache.find(IdNumber(id));
  return found == meshCache.end() ? nullptr : found->second.get();
}

gfx::Effect* CAssetCaches::GetShader(ShaderId id) const {
  auto found = shaderCache.find(IdNumber(id));
  return found == shaderCache.end() ? nullptr : found->second.get();
}

CTexture* CAssetCaches::GetTexture(TextureId id) const {
  auto found = textureCache.find(IdNumber(id));
  return found == textureCache.end() ? nullptr : found->second.get();
}

bool CAssetCaches::ReplaceMesh(MeshId id, std::unique_ptr<CMesh> newer) {
  return Replace(meshCache, IdNumber(id), std::move(newer));
}

bool CAssetCaches::ReplaceTexture(TextureId id, std::unique_ptr<CTexture> newer) {
  return Replace(textureCache, IdNumber(id), std::move(newer));
}

void CAssetCaches::ReleaseAssets() {
  // Walks the table because the maps iterate by id, not in table order.
  for (const AssetRow& row : AssetTable.meshes) {
    auto found = meshCache.find(row.id);
    if (found == meshCache.end() || !found->second) continue;
    found->second->ReleaseMesh();
    found->second.reset();
  }
  for (const AssetRow& row : AssetTable.shaders) {
    auto found = shaderCache.find(row.id);
    if (found == shaderCache.end() || !found->second) continue;
    // Drops only the cache's share; an effect also held elsewhere lives on.
    found->second.reset();
  }
  for (const AssetRow& row : AssetTable.textures) {
    auto found = textureCache.find(row.id);
    if (found == textureCache.end() || !found->second) continue;
    found->second->texture.reset();
    found->second.reset();
  }
}
