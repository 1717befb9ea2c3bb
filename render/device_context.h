#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/resource_ids.h"
#include "platform/gfx/device.h"
#include "render/math.h"
#include "platform/base/vertex_types.h"
#include "render/view.h"

struct CTexture;

// The one graphics device every drawing goes through, with what is made on
// it once at start-up: the start-up render states, the shared 2D program,
// the orthographic matrix and the vertex layouts. The display start-up
// installs the device before anything is made or drawn, and it stays until
// the run is over: every function below but InstallDevice and
// ReleaseDeviceContext expects it. Code run without a GPU (the unit tests,
// tools) installs the recording device.

// Takes ownership of the device; none releases the one held.
void InstallDevice(std::unique_ptr<gfx::Device> device);
// Start-up render states (blending itself stays off until an effect wants
// it), the 2D program and the orthographic matrix of the picture.
void PrepareDevice();
// Every vertex layout; a layout that cannot be made stays none.
void CreateVertexLayouts();
// The layouts, the 2D program, then the device; nothing when none is installed.
void ReleaseDeviceContext();

// The 2D drawing's shader program; none if it did not compile.
extern std::shared_ptr<gfx::Effect> shared2DProgram;

gfx::Device* GetDevice();
bool DeviceBeginScene();
void DeviceEndScene();
// Whole current target: colour only / depth only.
void DeviceClearColor(uint32_t colour);
void DeviceClearDepth(float depth);
// The colour of the current target's top-left width x height pixels alone.
void DeviceClearTopLeft(uint32_t colour, uint32_t width, uint32_t height);
void DevicePresent();
// Render target 0 = the record's surface.
void DeviceSetRenderTarget(const CTexture* target);

// Index 0..5 (VertexLayout); none for other indices or a layout that could
// not be made.
const std::shared_ptr<gfx::VertexDeclaration>& GetVertexLayout(int32_t index);
const Matrix4& GetOrthoMatrix();

// Compiles the effect file of an RCDATA resource; none when it is missing or
// does not compile. The name is kept for messages; the resource is found by id.
std::shared_ptr<gfx::Effect> LoadShaderProgram(ShaderId id, const char* name);

// Back buffer readback (RGBA8, top row first, width * height * 4 bytes; see
// gfx::Device). The vector is resized to fit.
bool DeviceReadBackBuffer(std::vector<uint8_t>& rgba);
// Waits for the GPU to finish what was drawn so far.
void DeviceFinish();
bool DeviceRequestBackBufferRead();
bool DeviceCollectBackBufferRead(std::vector<uint8_t>& rgba);
