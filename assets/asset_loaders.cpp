#include "assets/asset_loaders.h"

#include <optional>
#include <string>

#include "assets/raw_resource.h"
#include "platform/formats/png_decoder.h"
#include "platform/formats/xfile.h"
#include "platform/os/report.h"
#include "render/device_context.h"

namespace {

void ReportUnloaded(const char* name, int32_t id, const std::string& why) {
  os::ReportAssetFailure(name && *name ? std::string(name) : "resource " + std::to_string(id), why);
}

}  // namespace

std::unique_ptr<CTexture> LoadTexture(TextureId id, const char* name) {
  uint32_t size = 0;
  const void* bytes = LoadRawResource(IdNumber(id), "RCDATA", &size);
  gfx::Device* device = GetDevice();
  if (!device) return nullptr;
  if (!bytes) {
    ReportUnloaded(name, IdNumber(id), "no such resource");
    return nullptr;
  }
  std::string why;
  std::optional<gfx::ImageData> image = formats::DecodePng(bytes, size, &why);
  if (!image) {
    ReportUnloaded(name, IdNumber(id), why);
    return nullptr;
  }
  auto record = std::make_unique<CTexture>();
  record->texture = device->CreateTexture(*image);
  if (!record->texture) {
    ReportUnloaded(name, IdNumber(id),
                   "the device cannot make a " + std::to_string(image->width) + " x " +
                       std::to_string(image->height) + " texture");
    return nullptr;
  }
  record->width = record->texture->Width();
  record->height = record->texture->Height();
  return record;
}

std::unique_ptr<CMesh> LoadMesh(MeshId id, const char* name) {
  uint32_t size = 0;
  const void* bytes = LoadRawResource(IdNumber(id), "RCDATA", &size);
  gfx::Device* device = GetDevice();
  if (!device) return nullptr;
  if (!bytes) {
    ReportUnloaded(name, IdNumber(id), "no such resource");
    return nullptr;
  }
  std::string why;
  std::optional<formats::XFileMesh> file = formats::LoadXFileMesh(bytes, size, &why);
  if (!file) {
    ReportUnloaded(name, IdNumber(id), why);
    return nullptr;
  }
  std::shared_ptr<gfx::Mesh> mesh = device->CreateMesh(file->mesh);
  if (!mesh) {
    ReportUnloaded(name, IdNumber(id), "the device cannot make its mesh");
    return nullptr;
  }
  return std::make_unique<CMesh>(std::move(mesh), file->mesh.subsetCount);
}

AssetLoaders DeviceAssetLoaders() {
  // The asset table keys its rows by number.
  return {[](int32_t id, const char* name) { return LoadMesh(MeshId{id}, name); },
          [](int32_t id, const char* name) { return LoadShaderProgram(ShaderId{id}, name); },
          [](int32_t id, const char* name) { return LoadTexture(TextureId{id}, name); }};
}
