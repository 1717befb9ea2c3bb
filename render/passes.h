#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/gfx/device.h"
#include "render/vertex_types.h"

// The pass loop of every drawing through a program: Begin, then for each
// pass BeginPass, drawOnePass(pass), EndPass, then End. False, drawing
// nothing, when there is no program or Begin gives no pass.
// drawOnePass may take the pass index or nothing.
bool RunPasses(gfx::Effect* program, const std::function<void(uint32_t pass)>& drawOnePass);
template <typename Draw>
  requires(!std::is_invocable_v<Draw, uint32_t> && std::is_invocable_v<Draw>)
bool RunPasses(gfx::Effect* program, Draw&& drawOnePass) {
  return RunPasses(program, [&](uint32_t) { drawOnePass(); });
}
// The same with a step before each BeginPass, for passes that first pick
// their target or change their geometry.
bool RunPasses(gfx::Effect* program, const std::function<void(uint32_t pass)>& beforePass,
               const std::function<void(uint32_t pass)>& drawOnePass);

// Sets the vertex layout, then every pass of the program's technique draws
// `count` primitives from user memory. False when nothing was drawn.
template <typename Vertex>
bool DrawUserPrimitives(gfx::Effect* program, VertexLayout layout, gfx::PrimitiveType type, uint32_t count,
                        const Vertex* vertices);

// The layout-free core of DrawUserPrimitives, for vertices of a layout of
// their own: the caller has set the layout.
bool DrawUserPrimitivesWithStride(gfx::Effect* program, gfx::PrimitiveType type, uint32_t count,
                                  const void* vertices, uint32_t stride);
// Sets the layout of that index on the device; nothing without a device.
void SetVertexLayout(VertexLayout layout);

template <typename Vertex>
bool DrawUserPrimitives(gfx::Effect* program, VertexLayout layout, gfx::PrimitiveType type, uint32_t count,
                        const Vertex* vertices) {
  SetVertexLayout(layout);
  return DrawUserPrimitivesWithStride(program, type, count, vertices, sizeof(Vertex));
}
