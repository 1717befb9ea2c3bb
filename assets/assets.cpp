#include "assets/assets.h"

#include "assets/asset_caches.h"
#include "assets/asset_loaders.h"

namespace {

CAssetCaches caches{DeviceAssetLoaders()};

}  // namespace

bool PreloadStep(float& progress) { return caches.PreloadStep(progress); }
CMesh* GetMesh(int32_t id) { return caches.GetMesh(id); }
gfx::Effect* GetShader(int32_t id) { return caches.GetShader(id); }
CTexture* GetTexture(int32_t id) { return caches.GetTexture(id); }
void ReleaseAssets() { caches.ReleaseAssets(); }
