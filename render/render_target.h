#pragma once
#include <cstdint>
#include <memory>

#include "platform/gfx/device.h"
#include "render/texture.h"

// A texture of one level that can be drawn into, as a texture record whose
// surface is that level. The record is always made; when the device
// refuses, its texture and surface stay empty and the calls
// that get it pass the empty handles on. Dropping the record releases both.
std::unique_ptr<CTexture> CreateRenderTarget(uint32_t width, uint32_t height, gfx::PixelFormat format);
