#include "assets/asset_loaders.h"

#include <optional>

#include "assets/raw_resource.h"
#include "platform/formats/png_decoder.h"
#include "platform/formats/xfile.h"
#include "render/device_context.h"

std::unique_ptr<CTexture> LoadTexture(TextureId id, const char* /*name*/) {
  uint32_t size = 0;
  const void* bytes = LoadRawResource(IdNumber(id), "RCDATA", &size);
  gfx::Device* device = GetDevice();
  if (!bytes || !device) return nullptr;
  std::optional<gfx::ImageData> image = formats::DecodePng(bytes, size);
  if (!image) return nullptr;
  auto record = std::make_unique<CTexture>();
  record->texture = device->CreateTexture(*image);
  if (!record->texture) return nullptr;
  record->width = record->texture->Width();
  record->height = record->texture->Height();
  return record;
}

std::unique_ptr<CMesh> LoadMesh(MeshId id, const char* /*name*/) {
  uint32_t size = 0;
  const void* bytes = LoadRawResource(IdNumber(id), "RCDATA", &size);
  gfx::Device* device = GetDevice();
  if (!bytes || !device) return nullptr;
  std::optional<formats::XFileMesh> file = formats::LoadXFileMesh(bytes, size);
  if (!file) return nullptr;
  std::shared_ptr<gfx::Mesh> mesh = device->CreateMesh(file->mesh);
  if (!mesh) return nullptr;
  return std::make_unique<CMesh>(std::move(mesh), file->mesh.subsetCount);
}

AssetLoaders DeviceAssetLoaders() {
  // The asset table keys its rows by number.
  return {[](int32_t id, const char* name) { return LoadMesh(MeshId{id}, name); },
          [](int32_t id, const char* name) { return LoadShaderProgram(ShaderId{id}, name); },
          [](int32_t id, const char* name) { return LoadTexture(TextureId{id}, name); }};
}
