#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <span>

#include "platform/gfx/glsl_generator.h"
#include "platform/gfx/render_state.h"

namespace gfx {

// What GL holds as the device last set it, so a draw changes only what
// differs: the render states (pending as set, applied as GL has them), the
// uniform block every generated program reads, the program, the vertex
// array and each unit's texture and sampler. A GL name about to be
// deleted is forgotten here first, since a later object may get it.
class GlStateCache {
 public:
  static constexpr uint32_t kMaxTextureUnits = 16;

  // The block's buffer, bound at index 0, and every state as GL starts.
  void Init();
  void Release();

  void SetState(RenderState state, uint32_t value) { pending.Set(state, value); }
  uint32_t State(RenderState state) const { return pending.Get(state); }
  const RenderStateBlock& Pending() const { return pending; }
  void SetPending(const RenderStateBlock& states) { pending = states; }
  // Whether, with the pending states, a draw whose every pixel has alpha 0
  // leaves the target as it was: a failing alpha test drops each pixel, or
  // source-alpha blending weighs it by 0 while no depth is written.
  bool ZeroAlphaChangesNothing() const;
  // Whether GL masks depth writes now (a clear has to unmask them).
  bool DepthWritesMasked() const { return !applied.Get(RenderState::ZWriteEnable); }
  // The bound target's size, as the block gives it to the programs.
  void SetTargetSize(uint32_t width, uint32_t height);
  // The states and the block that changed, or all of them.
  void Apply(bool all);

  void UseProgram(GLuint program);
  void BindTexture(uint32_t unit, GLuint texture, GLuint sampler);
  // A texture just bound to unit 0 by glBindTexture, to make or fill it.
  void BoundToUnit0(GLuint texture) { unitTextures[0] = texture; }
  std::span<const GLuint, kMaxTextureUnits> UnitTextures() const { return unitTextures; }
  void BindVertexArray(GLuint vao);
  // Shading of every sample at its own position (multisampled drawing with
  // sample shading only): set when it differs from what GL has, or always.
  void SetSampleShading(bool on, bool all);

  void ForgetTexture(GLuint texture);
  void ForgetSampler(GLuint sampler);
  void ForgetProgram(GLuint program);
  void ForgetVertexArray(GLuint vao);

 private:
  void ApplyState(RenderState state, uint32_t value);

  RenderStateBlock pending = RenderStateBlock::Defaults();
  RenderStateBlock applied = RenderStateBlock::Defaults();
  DeviceBlock block{};
  bool blockDirty = true;
  GLuint blockBuffer = 0;
  GLuint boundVao = 0;
  GLuint boundProgram = 0;
  bool sampleShading = false;  // off as GL starts
  std::array<GLuint, kMaxTextureUnits> unitTextures{};
  std::array<GLuint, kMaxTextureUnits> unitSamplers{};
};

}  // namespace gfx
