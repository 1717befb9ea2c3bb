#include "assets/asset_loaders.h"

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

#include "assets/asset_prefetch.h"
#include "platform/os/embedded_resources.h"
#include "platform/formats/png_decoder.h"
#include "platform/formats/xfile.h"
#include "platform/os/memory_return.h"
#include "platform/os/report.h"
#include "render/device_context.h"

namespace {

void ReportUnloaded(const char* name, int32_t id, const std::string& why) {
  os::ReportAssetFailure(name && *name ? std::string(name) : "resource " + std::to_string(id), why);
}

// The bytes of an RCDATA resource; none with why in *why when it is missing,
// cannot be used or is larger than `largest`.
std::optional<os::ResourceBytes> ReadResource(int32_t id, size_t largest, std::string* why) {
  os::ResourceBytes bytes = os::FindResource(id, "RCDATA", largest);
  if (bytes.data) return bytes;
  *why = bytes.problem.empty() ? "no such resource" : bytes.problem;
  return std::nullopt;
}

// An RCDATA resource and the device to make its object on, its bytes held
// while the loader makes it; none without a device, and none with the reason
// reported when the resource is missing, cannot be used or is larger than
// `largest`.
struct DeviceResource {
  gfx::Device* device;
  os::ResourceBytes bytes;
};
std::optional<DeviceResource> FindDeviceResource(int32_t id, const char* name, size_t largest) {
  gfx::Device* device = GetDevice();
  if (!device) return std::nullopt;
  std::string why;
  std::optional<os::ResourceBytes> bytes = ReadResource(id, largest, &why);
  if (!bytes) {
    ReportUnloaded(name, id, why);
    return std::nullopt;
  }
  return DeviceResource{device, std::move(*bytes)};
}

AssetPrefetch prefetch;

// Workers beside the frame loop's thread and llvmpipe's: a few are enough
// to stay ahead of one asset per frame.
uint32_t ReadAheadWorkers() {
  const uint32_t cores = std::thread::hardware_concurrency();
  return std::clamp(cores / 4, 1u, 3u);
}

// The record of a texture: the size the device made it.
std::unique_ptr<CTexture> RecordOf(std::shared_ptr<gfx::Texture> texture) {
  auto record = std::make_unique<CTexture>();
  record->width = texture->Width();
  record->height = texture->Height();
  record->texture = std::move(texture);
  return record;
}

}  // namespace

void StopReadingAhead() { prefetch.Stop(); }

namespace {

// The texture of a picture, decoded here when it was not read ahead; none
// with why in *why.
std::unique_ptr<CTexture> MakeTexture(gfx::Device& device, const os::ResourceBytes& bytes,
                                      std::optional<gfx::ImageData> image, std::string* why) {
  if (!image) image = formats::DecodePng(bytes.data, bytes.size, why);
  if (!image) return nullptr;
  std::shared_ptr<gfx::Texture> texture = device.CreateTexture(*image);
  if (!texture) {
    *why = "the device cannot make a " + std::to_string(image->width) + " x " + std::to_string(image->height) +
           " texture";
    return nullptr;
  }
  return RecordOf(std::move(texture));
}

// The mesh of an X file, parsed here when it was not read ahead; none with
// why in *why.
std::unique_ptr<CMesh> MakeMesh(gfx::Device& device, const os::ResourceBytes& bytes,
                                std::optional<formats::XFileMesh> file, std::string* why) {
  if (!file) file = formats::LoadXFileMesh(bytes.data, bytes.size, why);
  if (!file) return nullptr;
  std::shared_ptr<gfx::Mesh> mesh = device.CreateMesh(file->mesh);
  if (!mesh) {
    *why = "the device cannot make its mesh";
    return nullptr;
  }
  return std::make_unique<CMesh>(std::move(mesh), file->mesh.subsetCount);
}

}  // namespace

std::unique_ptr<CTexture> LoadTexture(TextureId id, const char* name) {
  const std::optional<DeviceResource> resource = FindDeviceResource(IdNumber(id), name, formats::kLargestPngFile);
  if (!resource) return nullptr;
  const auto& [device, bytes] = *resource;
  // A texture made ahead on the device's own thread is only waited for.
  if (std::unique_ptr<gfx::PendingTexture> pending = prefetch.TakeTexture(IdNumber(id))) {
    if (std::shared_ptr<gfx::Texture> texture = device->FinishTexture(*pending)) return RecordOf(std::move(texture));
  }
  // A picture read ahead is taken as it is; one that failed there is read
  // again here, which says why.
  std::string why;
  std::unique_ptr<CTexture> texture = MakeTexture(*device, bytes, prefetch.TakeImage(IdNumber(id)), &why);
  if (!texture) ReportUnloaded(name, IdNumber(id), why);
  return texture;
}

std::unique_ptr<CMesh> LoadMesh(MeshId id, const char* name) {
  const std::optional<DeviceResource> resource = FindDeviceResource(IdNumber(id), name, formats::kLargestXFile);
  if (!resource) return nullptr;
  const auto& [device, bytes] = *resource;
  std::string why;
  std::unique_ptr<CMesh> mesh = MakeMesh(*device, bytes, prefetch.TakeMesh(IdNumber(id)), &why);
  if (!mesh) ReportUnloaded(name, IdNumber(id), why);
  return mesh;
}

std::unique_ptr<CTexture> ReloadTexture(TextureId id, std::string* why) {
  const std::optional<os::ResourceBytes> bytes = ReadResource(IdNumber(id), formats::kLargestPngFile, why);
  return bytes ? MakeTexture(*GetDevice(), *bytes, std::nullopt, why) : nullptr;
}

std::unique_ptr<CMesh> ReloadMesh(MeshId id, std::string* why) {
  const std::optional<os::ResourceBytes> bytes = ReadResource(IdNumber(id), formats::kLargestXFile, why);
  return bytes ? MakeMesh(*GetDevice(), *bytes, std::nullopt, why) : nullptr;
}

AssetLoaders DeviceAssetLoaders() {
  // The asset table keys its rows by number.
  return {[](int32_t id, const char* name) { return LoadMesh(MeshId{id}, name); },
          [](int32_t id, const char* name) { return LoadShaderProgram(ShaderId{id}, name); },
          [](int32_t id, const char* name) { return LoadTexture(TextureId{id}, name); },
          [] {
            os::ReturnLargeBlocksWhenFreed();
            prefetch.Start(ReadAheadWorkers(), GetDevice());
          },
          // The workers are idle by now; what loading freed (decoded
          // pictures, the driver's shader compilations) goes back.
          [] {
            prefetch.Stop();
            os::ReturnFreedMemory();
          }};
}
