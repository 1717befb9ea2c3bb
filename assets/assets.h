#pragma once
#include <cstdint>

#include "data/resource_ids.h"

class CAssetCaches;
class CMesh;
struct CTexture;
namespace gfx {
class Effect;
}

// The process's asset caches (see CAssetCaches), built empty at start-up and
// filled on the display's device by the loading screen, one asset per frame.
// Scenes look assets up here at every use and keep no references.
bool PreloadStep(float& progress);
CMesh* GetMesh(MeshId id);
gfx::Effect* GetShader(ShaderId id);
CTexture* GetTexture(TextureId id);
// The caches themselves, for what replaces assets in them.
CAssetCaches& ProcessAssetCaches();
// At shut-down, before the display goes.
void ReleaseAssets();
