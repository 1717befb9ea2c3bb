#include "app/display.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/display_geometry.h"
#include "app/display_modes.h"
#include "app/setup_dialog.h"
#include "assets/texture.h"
#include "platform/gfx/gl_device.h"
#include "platform/os/embedded_resources.h"

// Until a start-up sets them: the geometry of the default 1280 x 720 mode.
float viewWidth = VirtualWidth;
float viewHeight = VirtualHeight;
float virtualScaleX = 1.0f;
float virtualScaleY = 1.0f;

std::shared_ptr<gfx::Effect> shared2DProgram;

namespace {

using gfx::VertexElement;
using gfx::VertexType;
using gfx::VertexUsage;

// The video system stands where the graphics interface object stood: made
// first, released last.
std::unique_ptr<gfx::VideoSystem> videoSystem;
std::unique_ptr<gfx::Device> device;
std::array<std::shared_ptr<gfx::VertexDeclaration>, VertexLayoutCount> vertexLayouts;
Matrix4 orthoMatrix = Matrix4::Identity;
Vector2 pixelSize(1.0f / 1280.0f, 1.0f / 720.0f);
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

void Report(const std::string& why) { std::fprintf(stderr, "kelvane: %s\n", why.c_str()); }

// Step 4: the picture geometry from the display mode and aspect choice.
void SetPictureGeometry(const DisplaySettings& settings) {
  const PictureGeometry g = ComputePictureGeometry(settings.width, settings.height, settings.aspectIndex);
  viewWidth = g.viewWidth;
  viewHeight = g.viewHeight;
  virtualScaleX = g.virtualScaleX;
  virtualScaleY = g.virtualScaleY;
  pixelSize = g.pixelSize;
}

// Steps 8 to 12, once the device exists.
void StartUpOnDevice(bool hideCursor) {
  // 8. Start-up render states; blending itself stays off until an effect wants it.
  device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::CW);
  device->SetRenderState(gfx::RenderState::Lighting, false);
  device->SetRenderState(gfx::RenderState::ZEnable, true);
  device->SetRenderState(gfx::RenderState::AlphaTestEnable, true);
  device->SetRenderState(gfx::RenderState::AlphaRef, 1u);
  device->SetRenderState(gfx::RenderState::AlphaFunc, gfx::Compare::GreaterEqual);
  device->SetRenderState(gfx::RenderState::SrcBlend, gfx::Blend::SrcAlpha);
  device->SetRenderState(gfx::RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
  // 9.
  shared2DProgram = LoadShaderProgram(114, "Data\\2d.fx");
  // 10.
  orthoMatrix = MakeOrthoMatrix(viewWidth, viewHeight);
  // 11.
  if (hideCursor && videoSystem) videoSystem->ShowCursor(false);
  // 12. A layout that cannot be made stays none.
  for (int32_t i = 0; i < VertexLayoutCount; ++i) vertexLayouts[static_cast<size_t>(i)] = device->CreateVertexDeclaration(kLayouts[i]);
}

}  // namespace

bool DisplayStartUp() {
  // 1.
  std::string error;
  videoSystem = gfx::VideoSystem::Open(&error);
  if (!videoSystem) {
    Report(error);
    return false;
  }
  // 2.
  EnumerateDisplayModes();
  // 3.
  if (!RunSetupDialog()) return false;
  const DisplaySettings& settings = GetDisplaySettings();
  // 4.
  SetPictureGeometry(settings);
  // 5. A window of the mode's size, centred; the full screen asks for 60 Hz.
  gfx::WindowOptions options;
  options.width = static_cast<uint32_t>(settings.width);
  options.height = static_cast<uint32_t>(settings.height);
  options.fullscreen = !settings.windowed;
  options.refreshRate = 60;
  options.vsync = settings.vsync;
  int screenWidth = 0, screenHeight = 0;
  if (settings.windowed && videoSystem->GetScreenSize(&screenWidth, &screenHeight)) {
    const WindowPosition at = CentredWindowPosition(screenWidth, screenHeight, settings.width, settings.height);
    options.x = at.x;
    options.y = at.y;
  }
  // 6-7.
  device = videoSystem->CreateWindowedDevice(options, &error);
  if (!device) {
    Report(error);
    return false;
  }
  StartUpOnDevice(true);
  return true;
}

bool DisplayStartUpHeadless(const DisplaySettings& settings) {
  GetDisplaySettings() = settings;
  SetPictureGeometry(settings);
  gfx::HeadlessOptions options;
  options.width = static_cast<uint32_t>(settings.width);
  options.height = static_cast<uint32_t>(settings.height);
  std::string error;
  device = gfx::CreateHeadlessDevice(options, &error);
  if (!device) {
    Report(error);
    return false;
  }
  StartUpOnDevice(false);
  return true;
}

bool DisplayStartUpOnDevice(std::unique_ptr<gfx::Device> newDevice, const DisplaySettings& settings) {
  if (!newDevice) return false;
  GetDisplaySettings() = settings;
  SetPictureGeometry(settings);
  device = std::move(newDevice);
  StartUpOnDevice(false);
  return true;
}

void DisplayTeardown() {
  for (auto& layout : vertexLayouts) layout.reset();
  shared2DProgram.reset();
  device.reset();
  videoSystem.reset();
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

const Vector2& GetPixelSize() { return pixelSize; }

std::shared_ptr<gfx::Effect> LoadShaderProgram(int32_t id, const char* name) {
  const os::ResourceBytes bytes = os::FindResource(id, "RCDATA");
  if (!device || !bytes.data) return nullptr;
  return device->CreateEffect(std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size),
                              name ? name : "");
}

bool DeviceReadBackBuffer(std::vector<uint8_t>& rgba) {
  if (!device) return false;
  rgba.resize(size_t{device->BackBufferWidth()} * device->BackBufferHeight() * 4);
  return device->ReadBackBuffer(rgba.data());
}

bool DeviceRequestBackBufferRead() { return device && device->RequestBackBufferRead(); }

bool DeviceCollectBackBufferRead(std::vector<uint8_t>& rgba) {
  if (!device) return false;
  rgba.resize(size_t{device->BackBufferWidth()} * device->BackBufferHeight() * 4);
  return device->CollectBackBufferRead(rgba.data());
}
