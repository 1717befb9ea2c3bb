#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "app/display_settings.h"
#include "platform/gfx/device.h"
#include "render/math.h"

struct CTexture;

// The virtual screen on which 2D elements are laid out: origin top-left,
// y downward, whatever the picture's pixel size.
inline constexpr float VirtualWidth = 1280.0f;
inline constexpr float VirtualHeight = 720.0f;

// Picture geometry, set by the display start-up (see display_geometry.h):
// the picture area in pixels and the factors from virtual units to pixels.
extern float viewWidth;
extern float viewHeight;
extern float virtualScaleX;
extern float virtualScaleY;

// The six vertex formats, all in stream 0; "T" marks a pre-transformed
// position (x, y in target pixels, z, w).
enum VertexLayout : int32_t {
  PosCol = 0,         // position, colour: 16 bytes
  PosTCol = 1,        // transformed position, colour: 20 bytes
  PosColNorm = 2,     // position, colour, normal: 28 bytes
  PosColTex = 3,      // position, colour, texcoord 0: 24 bytes
  PosTColTex = 4,     // transformed position, colour, texcoord 0: 28 bytes
  PosColNormTex = 5,  // position, colour, normal, texcoord 0: 36 bytes
};
inline constexpr int32_t VertexLayoutCount = 6;

// The 2D drawing's shader program, resource 114; none if it did not compile.
extern std::shared_ptr<gfx::Effect> shared2DProgram;

// Interactive start-up: video system, setup dialog, picture geometry, window
// and device, start-up render states, the 2D program, the orthographic
// matrix, hidden cursor, vertex layouts. False when the dialog was left with
// "Exit" or no window or device could be made (the reason goes to stderr).
bool DisplayStartUp();
// The same without a dialog or window: an off-screen back buffer of the
// settings' size on an EGL context. For tests and captures.
bool DisplayStartUpHeadless(const DisplaySettings& settings);
// The steps after the device exists, on a device made by the caller (a
// recording device in unit tests). Takes ownership of the device.
bool DisplayStartUpOnDevice(std::unique_ptr<gfx::Device> device, const DisplaySettings& settings);
// Releases everything in reverse; safe after a failed or no start-up.
void DisplayTeardown();

gfx::Device* GetDevice();
bool DeviceBeginScene();
void DeviceEndScene();
// Whole current target: colour only / depth only.
void DeviceClearColor(uint32_t colour);
void DeviceClearDepth(float depth);
void DevicePresent();
// Render target 0 = the record's surface.
void DeviceSetRenderTarget(const CTexture* target);

// Index 0..5 (VertexLayout); none for other indices or a layout that could
// not be made.
const std::shared_ptr<gfx::VertexDeclaration>& GetVertexLayout(int32_t index);
const Matrix4& GetOrthoMatrix();
// (1 / display width, 1 / display height): one pixel of the display mode.
const Vector2& GetPixelSize();

// Compiles the effect file of an RCDATA resource; none when it is missing or
// does not compile. The name is kept for messages; the resource is found by id.
std::shared_ptr<gfx::Effect> LoadShaderProgram(int32_t id, const char* name);

// Back buffer readback (RGBA8, top row first, width * height * 4 bytes; see
// gfx::Device). The vector is resized to fit.
bool DeviceReadBackBuffer(std::vector<uint8_t>& rgba);
bool DeviceRequestBackBufferRead();
bool DeviceCollectBackBufferRead(std::vector<uint8_t>& rgba);
