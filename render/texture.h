#pragma once
#include <cstdint>
#include <memory>

#include "platform/gfx/resources.h"

// A texture record, for loaded textures and render targets alike. width and
// height are those of the created texture's top level, which is what users
// scale by. surface is level 0 of a render target and none for a loaded
// texture. Destroying the record releases both references.
struct CTexture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::shared_ptr<gfx::Texture> texture;
  std::shared_ptr<gfx::Surface> surface;
};
