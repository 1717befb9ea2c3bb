#pragma once
#include <cstdint>
#include <memory>
#include <string>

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

// The same, read again from a changed file on the display's device: none
// with why in *why, and nothing reported; what was read ahead is not used.
std::unique_ptr<CTexture> ReloadTexture(TextureId id, std::string* why);
std::unique_ptr<CMesh> ReloadMesh(MeshId id, std::string* why);

// LoadMesh, LoadShaderProgram and LoadTexture, on the display's device,
// with the table's meshes and pictures read ahead on worker threads from
// the first preload step on.
AssetLoaders DeviceAssetLoaders();
// Stops the reading ahead (at shut-down; results not taken are dropped).
void StopReadingAhead();
