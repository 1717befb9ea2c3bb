/*
 * Pairs a new device texture with its level 0 surface, recording the requested size even when no
 * texture was created.
 */
#include "render/render_target.h"

#include "render/device_context.h"

std::unique_ptr<CTexture> CreateRenderTarget(uint32_t width, uint32_t height, gfx::PixelFormat format) {
  auto target = std::make_unique<CTexture>();
  target->width = width;
  target->height = height;
  target->texture = GetDevice()->CreateRenderTarget(width, height, format);
  if (target->texture) target->surface = target->texture->GetSurfaceLevel(0);
  return target;
}
