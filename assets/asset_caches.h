#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "data/resource_ids.h"
#include "render/mesh.h"
#include "render/texture.h"

namespace gfx {
class Effect;
}

// How the caches get each kind of asset: the program uses LoadMesh,
// LoadShaderProgram and LoadTexture (DeviceAssetLoaders, asset_loaders.h);
// tests give their own.
struct AssetLoaders {
  std::function<std::unique_ptr<CMesh>(int32_t id, const char* name)> loadMesh;
  std::function<std::shared_ptr<gfx::Effect>(int32_t id, const char* name)> loadShader;
  std::function<std::unique_ptr<CTexture>(int32_t id, const char* name)> loadTexture;
  // Optional: called once, before the first asset loads, so the loaders
  // can start reading the table ahead.
  std::function<void()> readAhead;
  // Optional: called once, right after the last asset is in, so the
  // loaders can let go of what only loading needed.
  std::function<void()> loaded;
};

// The three caches of preloaded assets, keyed by resource id, and the
// position of the preload in the asset table. The process has one (see
// assets.h); the class exists so tests can run a preload from the start.
class CAssetCaches {
 public:
  explicit CAssetCaches(AssetLoaders loaders);

  // Loads the next asset of the table (meshes, then shader programs, then
  // textures, each in table order) into its cache, even when the loader
  // gives none, and adds 1/81 to progress; false. Once all 81 are in: true,
  // nothing loaded, progress untouched.
  bool PreloadStep(float& progress);

  // The cached object, or none for an id not loaded (yet). Never loads.
  CMesh* GetMesh(MeshId id) const;
  gfx::Effect* GetShader(ShaderId id) const;
  CTexture* GetTexture(TextureId id) const;

  // A new version of a loaded asset, made from its changed file: the object
  // the cache holds takes the new one's contents, so every user that keeps
  // that object draws the new version from then on; an asset whose load
  // failed takes the new object itself. False, and nothing kept, for an
  // asset the preload has not reached: it reads the changed file itself.
  bool ReplaceMesh(MeshId id, std::unique_ptr<CMesh> newer);
  bool ReplaceTexture(TextureId id, std::unique_ptr<CTexture> newer);

  // Releases every cached object, meshes first, then shader programs, then
  // textures, each in table order; the entries become none. Assets never
  // loaded are skipped.
  void ReleaseAssets();

 private:
  AssetLoaders loaders;
  std::map<int32_t, std::unique_ptr<CMesh>> meshCache;
  std::map<int32_t, std::shared_ptr<gfx::Effect>> shaderCache;
  std::map<int32_t, std::unique_ptr<CTexture>> textureCache;
  int32_t preloadPosition = 0;  // assets loaded so far; never reset
};
