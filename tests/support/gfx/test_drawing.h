#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/vertex_types.h"
#include "platform/gfx/device.h"

// What the GPU tests and the draw benchmarks draw with; free of GoogleTest
// so benchmarks can use it too. Vertices are the program's own
// (platform/base/vertex_types.h).
namespace gfxtest {

// The two ways the device gets a 0..1 clip depth: GL clip control, or the
// generated vertex stage remapping depth itself (drivers without clip control).
enum class ClipPath { ClipControl, Emulated };

// A headless device with a back buffer of this size; none, with the reason
// in *error, when no context can be made.
std::unique_ptr<gfx::Device> MakeHeadlessDevice(uint32_t width, uint32_t height, ClipPath path,
                                                std::string* error);

// An RGBA8 picture of this size, every byte 0.
gfx::ImageData SizedImage(uint32_t width, uint32_t height);

// A pass without a vertex stage that outputs the vertex colour.
extern const char* const kFlatEffect;
// "PostProcess": copies g_txSrcColor at texcoord 0, linear filtering, clamped.
extern const char* const kCopyEffect;

}  // namespace gfxtest
