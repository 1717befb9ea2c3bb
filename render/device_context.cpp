#include "render/device_context.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "data/resource_ids.h"
#include "platform/gfx/effect_parser.h"
#include "platform/os/embedded_resources.h"
#include "platform/os/report.h"
#include "render/texture.h"

std::shared_ptr<gfx::Effect> shared2DProgram;

namespace {

using gfx::VertexElement;
using gfx::VertexType;
using gfx::VertexUsage;

std::unique_ptr<gfx::Device> device;
std::array<std::shared_ptr<gfx::VertexDeclaration>, VertexLayoutCount> vertexLayouts;
Matrix4 orthoMatrix = Matrix4::Identity;
const std::shared_ptr<gfx::VertexDeclaration> noLayout;

constexpr VertexElement kPosCol[] = {{0, VertexType::Float3, VertexUsage::Position, 0},
                                     {12, VertexType::Colour, VertexUsage::Colour, 0}};
constexpr VertexElement kPosTCol[] = {{0, VertexType::Float4, VertexUsage::PositionT, 0},
                                      {16, VertexType::Colour, VertexUsage::Colour, 0}};
constexpr VertexElement kPosColNorm[] = {{0, VertexType::Float3, VertexUsage::Position, 0},
                                         {12, VertexType::Colour, VertexUsage::Colour, 0},
                                         {16, VertexType::Float3, VertexUsage::Normal, 0}};
constexpr VertexElement kPosColTex[] = {{0, VertexType::Float3, VertexUsage::Position, 0},
                                        {12, VertexType::Colour, VertexUsage::Colour, 0},
                                        {16, VertexType::Float2, VertexUsage::TexCoord, 0}};
constexpr VertexElement kPosTColTex[] = {{0, VertexType::Float4, VertexUsage::PositionT, 0},
                                         {16, VertexType::Colour, VertexUsage::Colour, 0},
                                         {20, VertexType::Float2, VertexUsage::TexCoord, 0}};
constexpr VertexElement kPosColNormTex[] = {{0, VertexType::Float3, VertexUsage::Position, 0},
                                            {12, VertexType::Colour, VertexUsage::Colour, 0},
                                            {16, VertexType::Float3, VertexUsage::Normal, 0},
                                            {28, VertexType::Float2, VertexUsage::TexCoord, 0}};
// Indexed by VertexLayout.
constexpr std::span<const VertexElement> kLayouts[VertexLayoutCount] = {kPosCol,    kPosTCol,    kPosColNorm,
                                                                        kPosColTex, kPosTColTex, kPosColNormTex};

}  // namespace

void InstallDevice(std::unique_ptr<gfx::Device> newDevice) { device = std::move(newDevice); }

void PrepareDevice() {
  if (!device) return;
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::CW);
  device->SetRenderState(gfx::RenderState::Lighting, false);
  device->SetRenderState(gfx::RenderState::ZEnable, true);
  device->SetRenderState(gfx::RenderState::AlphaTestEnable, true);
  device->SetRenderState(gfx::RenderState::AlphaRef, 1u);
  device->SetRenderState(gfx::RenderState::AlphaFunc, gfx::Compare::GreaterEqual);
  device->SetRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
  device->SetRenderState(gfx::RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
  shared2DProgram = LoadShaderProgram(ShaderId::TwoD, "Data\\2d.fx");
  orthoMatrix = MakeOrthoMatrix(viewWidth, viewHeight);
}

void CreateVertexLayouts() {
  if (!device) return;
  for (int32_t i = 0; i < VertexLayoutCount; ++i) vertexLayouts[static_cast<size_t>(i)] = device->CreateVertexDeclaration(kLayouts[i]);
}

void ReleaseDeviceContext() {
  for (auto& layout : vertexLayouts) layout.reset();
  shared2DProgram.reset();
  device.reset();
}

gfx::Device* GetDevice() { return device.get(); }

bool DeviceBeginScene() { return device && device->BeginScene(); }

void DeviceEndScene() {
  if (device) device->EndScene();
}

void DeviceClearColor(uint32_t colour) {
  if (device) device->Clear(gfx::kClearTarget, colour, 0.0f);
}

void DeviceClearDepth(float depth) {
  if (device) device->Clear(gfx::kClearDepth, 0, depth);
}

void DeviceClearAlpha(uint8_t alpha) {
  if (device) device->Clear(gfx::kClearAlpha, uint32_t{alpha} << 24, 0.0f);
}

void DeviceClearTopLeft(uint32_t colour, uint32_t width, uint32_t height) {
  if (device) device->ClearTopLeft(colour, width, height);
}

void DevicePresent() {
  if (device) device->Present();
}

void DeviceSetRenderTarget(const CTexture* target) {
  if (device && target) device->SetRenderTarget(0, target->surface);
}

const std::shared_ptr<gfx::VertexDeclaration>& GetVertexLayout(int32_t index) {
  return index >= 0 && index < VertexLayoutCount ? vertexLayouts[static_cast<size_t>(index)] : noLayout;
}

const Matrix4& GetOrthoMatrix() { return orthoMatrix; }

std::shared_ptr<gfx::Effect> LoadShaderProgram(ShaderId id, const char* name) {
  if (!device) return nullptr;
  const os::ResourceBytes bytes = os::FindResource(IdNumber(id), "RCDATA", gfx::kLargestEffectFile);
  if (!bytes.data) {
    os::ReportAssetFailure(name ? name : "resource " + std::to_string(IdNumber(id)),
                           bytes.problem.empty() ? "no such resource" : bytes.problem);
    return nullptr;
  }
  return device->CreateEffect(std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size),
                              name ? name : "");
}

bool DeviceReadBackBuffer(std::vector<uint8_t>& rgba) {
  if (!device) return false;
  rgba.resize(size_t{device->BackBufferWidth()} * device->BackBufferHeight() * 4);
  return device->ReadBackBuffer(rgba.data());
}

void DeviceFinish() {
  if (device) device->Finish();
}

bool DeviceRequestBackBufferRead() { return device && device->RequestBackBufferRead(); }

bool DeviceCollectBackBufferRead(std::vector<uint8_t>& rgba) {
  if (!device) return false;
  rgba.resize(size_t{device->BackBufferWidth()} * device->BackBufferHeight() * 4);
  return device->CollectBackBufferRead(rgba.data());
}
