/*
 * Runs a caller's drawing step once per pass of an effect; the other drawing functions here funnel
 * into the three-argument RunPasses, which keeps Begin and End paired.
 */
#include "render/passes.h"

#include "platform/gfx/effect.h"
#include "render/device_context.h"

bool RunPasses(gfx::Effect* program, PassStep drawOnePass) {
  // The null step converts to an empty PassStep, which tests false and is skipped.
  return RunPasses(program, nullptr, drawOnePass);
}

bool RunPasses(gfx::Effect* program, PassStep beforePass, PassStep drawOnePass) {
  uint32_t passes = 0;
  if (!program || !program->Begin(&passes)) return false;
  for (uint32_t pass = 0; pass < passes; ++pass) {
    if (beforePass) beforePass(pass);
    program->BeginPass(pass);
    drawOnePass(pass);
    program->EndPass();
  }
  program->End();
  return true;
}

bool DrawUserPrimitivesWithStride(gfx::Effect* program, gfx::PrimitiveType type, uint32_t count,
                                  const void* vertices, uint32_t stride) {
  gfx::Device* device = GetDevice();
  // Capturing by reference works because the whole loop finishes before this call returns.
  return RunPasses(program, [&](uint32_t) { device->DrawPrimitiveUP(type, count, vertices, stride); });
}

void SetVertexLayout(VertexLayout layout) {
  GetDevice()->SetVertexDeclaration(GetVertexLayout(layout));
}
