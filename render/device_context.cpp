/*
 * Holds the one graphics device and the start-up objects made on it, and forwards drawing calls to
 * it. InstallDevice comes first, as the forwarding calls use the device without a null check.
 * PrepareDevice then sets the base states, the 2D program and the orthographic matrix, while
 * CreateVertexLayouts fills the layout table. ReleaseDeviceContext drops them again, the device
 * last.
 */
#include "render/device_context.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "data/resource_ids.h"
#include "platform/gfx/effect_parser.h"
#include "platform/os/embedded_resources.h"
#include "platform/os/report.h"
#include "render/loaded_programs.h"
#include "render/texture.h"

std::shared_ptr<gfx::Effect> shared2DProgram;

namespace {

std::unique_ptr<gfx::Device> device;
std::array<std::shared_ptr<gfx::VertexDeclaration>, VertexLayoutCount> vertexLayouts;
Matrix4 orthoMatrix = Matrix4::Identity;
// GetVertexLayout returns a reference, so an index out of range needs an empty pointer that
// outlives the call.
const std::shared_ptr<gfx::VertexDeclaration> noLayout;

}  // namespace

void InstallDevice(std::unique_ptr<gfx::Device> newDevice) { device = std::move(newDevice); }

void PrepareDevice() {
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::CW);
  device->SetRenderState(gfx::RenderState::Lighting, false);
  device->SetRenderState(gfx::RenderState::ZEnable, true);
  device->SetRenderState(gfx::RenderState::AlphaTestEnable, true);
  // With GreaterEqual below, a pixel of 8-bit alpha 0 is dropped and one of alpha 1 still passes.
  device->SetRenderState(gfx::RenderState::AlphaRef, 1u);
  device->SetRenderState(gfx::RenderState::AlphaFunc, gfx::Compare::GreaterEqual);
  device->SetRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
  device->SetRenderState(gfx::RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
  shared2DProgram = LoadShaderProgram(ShaderId::TwoD, "Data\\2d.fx");
  orthoMatrix = MakeOrthoMatrix(viewWidth, viewHeight);
}

void CreateVertexLayouts() {
  for (int32_t i = 0; i < VertexLayoutCount; ++i) vertexLayouts[static_cast<size_t>(i)] = device->CreateVertexDeclaration(kVertexLayoutElements[i]);
}

void ReleaseDeviceContext() {
  for (auto& layout : vertexLayouts) layout.reset();
  shared2DProgram.reset();
  device.reset();
}

gfx::Device* GetDevice() { return device.get(); }

bool DeviceBeginScene() { return device->BeginScene(); }

void DeviceEndScene() { device->EndScene(); }

void DeviceClearColor(uint32_t colour) { device->Clear(gfx::kClearTarget, colour, 0.0f); }

void DeviceClearDepth(float depth) { device->Clear(gfx::kClearDepth, 0, depth); }

void DeviceClearTopLeft(uint32_t colour, uint32_t width, uint32_t height) {
  device->ClearTopLeft(colour, width, height);
}

void DevicePresent() { device->Present(); }

void DeviceSetRenderTarget(const CTexture* target) {
  // A null record leaves the current target bound.
  if (target) device->SetRenderTarget(0, target->surface);
}

const std::shared_ptr<gfx::VertexDeclaration>& GetVertexLayout(int32_t index) {
  return index >= 0 && index < VertexLayoutCount ? vertexLayouts[static_cast<size_t>(index)] : noLayout;
}

const Matrix4& GetOrthoMatrix() { return orthoMatrix; }

std::shared_ptr<gfx::Effect> LoadShaderProgram(ShaderId id, const char* name) {
  const os::ResourceBytes bytes = os::FindResource(IdNumber(id), "RCDATA", gfx::kLargestEffectFile);
  if (!bytes.data) {
    // Without a name the report falls back on the number, as in "resource 12".
    os::ReportAssetFailure(name ? name : "resource " + std::to_string(IdNumber(id)),
                           bytes.problem.empty() ? "no such resource" : bytes.problem);
    return nullptr;
  }
  std::shared_ptr<gfx::Effect> program =
      device->CreateEffect(std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size), name ? name : "");
  // Just programs that were made are noted, so RebuildLoadedPrograms can later find them by id.
  if (program) NoteLoadedProgram(id, program);
  return program;
}

bool DeviceReadBackBuffer(std::vector<uint8_t>& rgba) {
  // Widening to size_t first keeps the whole product in size_t: 1280 x 720 x 4 gives 3,686,400
  // bytes.
  rgba.resize(size_t{device->BackBufferWidth()} * device->BackBufferHeight() * 4);
  return device->ReadBackBuffer(rgba.data());
}

void DeviceFinish() { device->Finish(); }

bool DeviceRequestBackBufferRead() { return device->RequestBackBufferRead(); }

bool DeviceCollectBackBufferRead(std::vector<uint8_t>& rgba) {
  // The vector is resized before the outcome is known, so its size says nothing about success; the
  // returned flag does.
  rgba.resize(size_t{device->BackBufferWidth()} * device->BackBufferHeight() * 4);
  return device->CollectBackBufferRead(rgba.data());
}
