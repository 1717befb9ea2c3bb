#pragma once
#include <cstdint>
#include <memory>

#include "assets/asset_caches.h"
#include "data/resource_ids.h"

// A texture record for the PNG in RCDATA resource id, created on the device
// with its mip chain; width and height are those of the texture the device
// made. None when the resource is missing, is no readable PNG, or the device
// cannot make the texture. The name is for the record; the data is found by id.
std::unique_ptr<CTexture> LoadTexture(TextureId id, const char* name);

// The X-file mesh in RCDATA resource id, uploaded to the device. None when
// the resource is missing, malformed or holds no triangles.
std::unique_ptr<CMesh> LoadMesh(MeshId id, const char* name);

// LoadMesh, LoadShaderProgram and LoadTexture, on the display's device.
AssetLoaders DeviceAssetLoaders();
