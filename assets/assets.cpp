/*
 * Holds the process's one set of asset caches and forwards the free functions to it; release stops
 * the reading ahead before it empties the caches.
 */
#include "assets/assets.h"

#include "assets/asset_caches.h"
#include "assets/asset_loaders.h"

namespace {

CAssetCaches caches{DeviceAssetLoaders()};

}  // namespace

bool PreloadStep(float& progress) { return caches.PreloadStep(progress); }
CMesh* GetMesh(MeshId id) { return caches.GetMesh(id); }
gfx::Effect* GetShader(ShaderId id) { return caches.GetShader(id); }
CTexture* GetTexture(TextureId id) { return caches.GetTexture(id); }
CAssetCaches& ProcessAssetCaches() { return caches; }
void ReleaseAssets() {
  StopReadingAhead();
  caches.ReleaseAssets();
}
